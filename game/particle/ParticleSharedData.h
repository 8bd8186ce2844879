// The resources that emitters of the effect file share by name: point-cloud emission zones,
// sprite-sheet grids, per-particle frame animations and texture atlases.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Size.h"

// A point-cloud emission zone: pixel positions (x in the high 16 bits, y in the low 16 bits,
// rows growing downwards) around an anchor.
struct ParticleCustomCreateZoneData {
    std::string name;
    float anchorX = 0;
    float anchorY = 0;
    std::vector<uint32_t> points;
};

// A texture cut into columns x rows equal cells.
struct ParticleClipTextureData {
    std::string name;
    std::string textureName;  // a texture file, or the name of a frame list inside a pack
    int columns = 0;
    int rows = 0;
};

// A per-particle frame animation over the cells of a grid.
struct ParticleDynamicTextrueData {
    std::string name;
    int mode = 0;  // 0 loops, 1 plays once and holds the last cell, else shows the first cell only
    bool randomStart = false;
    std::string clipName;
    std::vector<std::pair<int, int>> frames;  // (cell index, rendered frames to hold it)
};

// A texture atlas: its file and named lists of rectangles in pixels.
struct PackedInfo {
    std::string name;
    std::string file;
    std::map<std::string, std::vector<engine::Rect>> frames;
};

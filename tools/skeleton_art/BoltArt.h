// The lightning bolt's pictures: jagged bolt frames (a bright core in a blue halo, with a few
// short forks) and a soft glow band, each drawn upright with the bolt's base at the bottom
// edge and its tip at the top edge, centred across the width. Deterministic: the same seed
// paints the same pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/imaging/Image.h"

namespace tools {

// Bolt length in pixels (= design pixels at skeleton scale 1) and picture width.
constexpr int BOLT_LENGTH = 512;
constexpr int BOLT_WIDTH = 128;
// The glow band is narrower on the texture; the skeleton stretches it across.
constexpr int GLOW_WIDTH = 64;
constexpr int BOLT_FRAMES = 4;

struct BoltPicture {
    std::string name;  // atlas region name: "bolt_1" .. "bolt_4", "glow"
    Image image;
};

// The frames and the glow, in atlas order.
std::vector<BoltPicture> paintBoltPictures(uint32_t seed);

}  // namespace tools

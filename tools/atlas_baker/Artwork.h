// One picture of the sprite sheet: its frame name (also its file name under Resources/
// when it is exported as a separate file) and its pixels.
#pragma once

#include <string>
#include <vector>

#include "tools/imaging/Image.h"

namespace tools {

struct Artwork {
    std::string name;  // frame name, e.g. "img/ball1.png"
    Image image;
    bool alsoAsFile = false;  // also written as Resources/<name>
};

class Palette;

// The painters, one per family of pictures; each appends its pictures to `out`.
void paintBalls(const Palette& palette, std::vector<Artwork>& out);
void paintItems(const Palette& palette, std::vector<Artwork>& out);
void paintInterface(const Palette& palette, std::vector<Artwork>& out);
void paintParticles(std::vector<Artwork>& out);

}  // namespace tools

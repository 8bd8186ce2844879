// Places rectangles on one power-of-two texture (skyline, tallest first). Every rectangle
// keeps a border of `kFrameBorder` pixels: one for the extruded edge, one left clear.
#pragma once

#include <vector>

namespace tools {

constexpr int kFrameBorder = 2;

struct PackedRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct AtlasLayout {
    int width = 0, height = 0;
    std::vector<PackedRect> rects;  // same order as the sizes given
};

// Tries 512x512, 1024x512, 1024x1024, 2048x1024, 2048x2048 and takes the first that holds
// every rectangle. False when even the largest is too small.
bool packAtlas(const std::vector<PackedRect>& sizes, AtlasLayout& layout);

}  // namespace tools

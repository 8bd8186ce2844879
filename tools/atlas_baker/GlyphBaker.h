// Bakes the ball-number font with FreeType: each character becomes a small picture, white
// with a dark outline and a drop shadow, plus the metrics a BMFont .fnt file records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/imaging/Image.h"

namespace tools {

struct FontStyle {
    int pixelSize = 72;    // em size in pixels (the .fnt "size")
    int outline = 5;       // outline thickness in pixels
    int shadowOffset = 3;  // drop shadow, straight down, in pixels
    Rgba fill{1, 1, 1, 1};
    Rgba outlineColour{0, 0, 0, 1};
};

struct Glyph {
    uint32_t code = 0;
    Image image;  // empty for a blank character such as the space
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

struct Kerning {
    uint32_t first = 0, second = 0;
    int amount = 0;
};

struct BakedFont {
    std::string face;
    int size = 0, lineHeight = 0, base = 0;
    FontStyle style;
    std::vector<Glyph> glyphs;
    std::vector<Kerning> kernings;
};

// Bakes every character of `characters` (ASCII) from the font file. False with a message
// naming the file when the font cannot be opened or lacks one of the characters.
bool bakeFont(const std::string& fontPath, const std::string& characters, const FontStyle& style,
              BakedFont& out, std::string& error);

}  // namespace tools

// The two text files that describe the shared texture: the sprite sheet property list
// (format 2: frame, offset, rotated, sourceColorRect, sourceSize per frame) and the BMFont
// text file of the ball-number font.
#pragma once

#include <string>
#include <vector>

#include "tools/atlas_baker/AtlasPacker.h"
#include "tools/atlas_baker/GlyphBaker.h"

namespace tools {

struct SheetFrame {
    std::string name;
    PackedRect rect;
};

// textureName is the sheet picture's file name relative to the property list.
std::string sheetPlist(const std::vector<SheetFrame>& frames, const std::string& textureName,
                       int sheetWidth, int sheetHeight);

// glyphRects[i] is where font.glyphs[i] lies on the page; pageFile is relative to the .fnt.
std::string bmfontText(const BakedFont& font, const std::vector<PackedRect>& glyphRects,
                       const std::string& pageFile, int pageWidth, int pageHeight);

}  // namespace tools

// What a label needs of a font: glyph rectangles in one texture, their placement on a line,
// advances and kerning, line height and the font's own size. Bitmap fonts (BMFont) and TTF
// glyph atlases (FontAtlas) both provide it. All values in texture pixels.
#pragma once

#include <string>

namespace engine {

class Texture2D;

struct FontGlyph {
    float x = 0, y = 0, width = 0, height = 0;  // in the texture, top-left origin
    float xOffset = 0;                          // from the pen to the glyph's left edge
    float yOffset = 0;                          // from the line's top to the glyph's top edge
    float xAdvance = 0;
};

class Font {
  public:
    virtual ~Font() = default;
    // Makes sure the glyphs of the text are available (a TTF atlas renders missing ones).
    virtual void prepareGlyphs(const std::u32string& text) { (void)text; }
    // Null when the font has no such glyph.
    virtual const FontGlyph* getGlyph(char32_t code) const = 0;
    virtual float getKerning(char32_t first, char32_t second) const = 0;
    virtual float getLineHeight() const = 0;
    // The size the font was made at; label font sizes scale relative to it.
    virtual float getFontSize() const = 0;
    virtual Texture2D* getTexture() const = 0;
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string utf8ToUtf32(const std::string& text);

}  // namespace engine

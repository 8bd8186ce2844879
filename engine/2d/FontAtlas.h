// TTF text: a font file rendered with FreeType at one pixel size, its glyphs rendered on first
// use into one atlas texture (white, with the coverage as premultiplied alpha) that labels
// draw from. Font files can be registered under a font name ("856-CAI978" -> a file path).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/2d/Font.h"

namespace engine {

class FontAtlas : public Font {
  public:
    static constexpr int ATLAS_SIZE = 1024;

    // Registers a font file under a name that labels may use instead of the path.
    static void registerFont(const std::string& fontName, const std::string& fontFile);
    // The atlas of a font (registered name or file path) at a pixel size, made once and kept.
    // Null, with one logged line naming the file, when it is missing or not a font.
    static FontAtlas* getOrCreate(const std::string& fontNameOrFile, float fontSize);
    ~FontAtlas() override;

    void prepareGlyphs(const std::u32string& text) override;
    const FontGlyph* getGlyph(char32_t code) const override;
    float getKerning(char32_t first, char32_t second) const override;
    float getLineHeight() const override { return _lineHeight; }
    float getFontSize() const override { return _fontSize; }
    Texture2D* getTexture() const override { return _texture; }

  private:
    FontAtlas() = default;
    bool open(const std::string& path, float fontSize);
    bool renderGlyph(char32_t code);

    void* _face = nullptr;  // FT_Face
    float _fontSize = 0, _lineHeight = 0, _ascender = 0;
    Texture2D* _texture = nullptr;
    std::unordered_map<char32_t, FontGlyph> _glyphs;
    // Shelf packing: the pen and the height of the current row.
    int _penX = 1, _penY = 1, _rowHeight = 0;
    bool _full = false;
    std::vector<uint8_t> _pixels;
};

}  // namespace engine

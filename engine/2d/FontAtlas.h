// TTF text: a font file rendered with FreeType at one pixel size, its glyphs rendered on first
// use into an atlas texture (white, with the coverage as premultiplied alpha) that labels
// draw from. Fonts share their atlas pages: every font and size made while a page has room
// packs its glyphs into that page, so the texts of a screen draw from one texture and batch
// into one draw call. Font files can be registered under a font name ("856-CAI978" -> a file
// path).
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

    // One shared atlas texture and its shelf packing: the pen and the height of the current
    // row. Pages live as long as the process.
    struct Page {
        Texture2D* texture = nullptr;
        int penX = 1, penY = 1, rowHeight = 0;
    };

  private:
    FontAtlas() = default;
    bool open(const std::string& path, float fontSize);
    bool renderGlyph(char32_t code);

    void* _face = nullptr;  // FT_Face
    float _fontSize = 0, _lineHeight = 0, _ascender = 0;
    Page* _page = nullptr;          // shared with the other fonts made while it had room
    Texture2D* _texture = nullptr;  // the page's
    std::unordered_map<char32_t, FontGlyph> _glyphs;
    bool _full = false;
};

}  // namespace engine

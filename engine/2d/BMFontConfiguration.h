// A bitmap font in the text .fnt format: lines of a tag and key=value pairs ("info size=..",
// "common lineHeight=.. base=.. scaleW=.. scaleH=.. pages=1", "page id=0 file=\"x.png\"",
// "chars count=..", "char id=.. x=.. y=.. width=.. height=.. xoffset=.. yoffset=.. xadvance=..",
// "kernings count=..", "kerning first=.. second=.. amount=.."). One page; the page picture is
// found beside the .fnt file. Loaded fonts are shared by full path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/2d/Font.h"

namespace engine {

class BMFontConfiguration : public Font {
  public:
    // The font of the file (resolved below the resource root), loaded once and kept. Null on a
    // missing or broken file or page picture, with one logged line naming the file and line;
    // a failed font is remembered, so later calls return null without reading or logging.
    static BMFontConfiguration* getOrLoad(const std::string& fntFile);
    // Parses the text of a .fnt file (LF or CRLF lines, an optional byte-order mark); null on
    // the first broken line (logged with `name` and the line number), or on a file in the XML
    // or binary .fnt format (logged as such). Does not load the page picture.
    static std::unique_ptr<BMFontConfiguration> parse(const std::string& text,
                                                      const std::string& name);
    ~BMFontConfiguration() override;

    const FontGlyph* getGlyph(char32_t code) const override;
    float getKerning(char32_t first, char32_t second) const override;
    float getLineHeight() const override { return _lineHeight; }
    float getFontSize() const override { return _fontSize; }
    Texture2D* getTexture() const override { return _texture; }

    float getBase() const { return _base; }
    const std::string& getPageFile() const { return _pageFile; }
    size_t getGlyphCount() const { return _glyphs.size(); }

  private:
    BMFontConfiguration() = default;

    float _fontSize = 0, _lineHeight = 0, _base = 0;
    float _scaleW = 0, _scaleH = 0;
    std::string _pageFile;
    std::unordered_map<char32_t, FontGlyph> _glyphs;
    std::unordered_map<uint64_t, float> _kernings;
    Texture2D* _texture = nullptr;
};

}  // namespace engine

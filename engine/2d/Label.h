// A node that shows text in a bitmap font (.fnt) or a TTF font, as one quad per glyph drawn
// with one command. Lines break at '\n' and, with a maximum line width, between words. The
// content size is the text's box; horizontal alignment places each line in it. Anchor in the
// middle by default.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Font;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
  public:
    // Null (logged, naming the file) when the font cannot be loaded.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT,
                                   float maxLineWidth = 0);
    // fontNameOrFile: a name registered with FontAtlas::registerFont or a .ttf path. With a
    // non-zero `dimensions` the text is wrapped to its width and aligned inside it.
    static Label* createWithTTF(const std::string& text, const std::string& fontNameOrFile,
                                float fontSize, const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

    bool setBMFontFilePath(const std::string& fntFile);
    bool setTTFFont(const std::string& fontNameOrFile, float fontSize);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment alignment) { setHorizontalAlignment(alignment); }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    // Font size of a bitmap font, relative to the size the font was made at (0 = its own).
    void setBMFontSize(float size);
    float getBMFontSize() const { return _bmFontSize; }
    // Font size of a TTF font, in points.
    float getTTFFontSize() const { return _ttfFontSize; }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    // A fixed box (0 keeps that side to the text's size).
    void setDimensions(float width, float height);
    // Multiplied with the node colour; meant for TTF text (white glyphs).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    bool isOpacityModifyRGB() const override { return true; }

    // The glyph quads in node space (for tests and tools).
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  protected:
    Label();
    void updateLayout();
    // Rebuilds the vertex colours from the displayed colour and opacity.
    void updateColor() override;
    float glyphScale() const;

    Font* _font = nullptr;
    bool _isTTF = false;
    std::string _text;
    std::u32string _codes;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    float _bmFontSize = 0, _ttfFontSize = 0;
    float _maxLineWidth = 0;
    Size _dimensions;
    Color4B _textColor = Color4B::WHITE;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    QuadCommand _quadCommand;
};

}  // namespace engine

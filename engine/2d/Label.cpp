/*
 * Lays out a text as textured quads from a bitmap font or a TTF atlas and submits them for
 * drawing. A change of font, text, alignment or size rebuilds the whole layout, while a colour
 * change only rewrites the vertex colours of the existing quads. The layout measures in font
 * pixels and converts to node units when it writes positions and the content size. Both kinds of
 * font are used through the same interface, so past the setters only the scale depends on which
 * one is set.
 */
#include "engine/2d/Label.h"

#include <algorithm>

#include "engine/2d/BMFontConfiguration.h"
#include "engine/2d/FontAtlas.h"
#include "engine/base/Log.h"
#include "engine/renderer/ContentScale.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

namespace {

// A line as a half-open range of indices into _codes, with its width in font pixels. The space or
// line break that ended the line is outside the range.
struct LineRange {
    size_t begin, end;
    float width;
};

}  // namespace

Label::Label() = default;
Label::~Label() = default;

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment alignment, float maxLineWidth) {
    auto* label = new Label();
    // The font is set first because it is the step that can fail, and the label can still be
    // deleted directly, as autorelease has not been called.
    if (!label->init() || !label->setBMFontFilePath(fntFile)) {
        delete label;
        return nullptr;
    }
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->_hAlignment = alignment;
    label->_maxLineWidth = maxLineWidth;
    // Set after the alignment and the line width, so this layout already uses them.
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontNameOrFile,
                            float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    auto* label = new Label();
    // The font is loaded before any other setting, and a failure deletes the label and returns
    // null.
    if (!label->init() || !label->setTTFFont(fontNameOrFile, fontSize)) {
        delete label;
        return nullptr;
    }
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->_hAlignment = hAlignment;
    label->_vAlignment = vAlignment;
    label->_dimensions = dimensions;
    label->setString(text);
    // The label is now in the autorelease pool, so the caller must retain it or add it to a parent
    // to keep it.
    label->autorelease();
    return label;
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    BMFontConfiguration* font = BMFontConfiguration::getOrLoad(fntFile);
    // On failure the label keeps its former font and layout.
    if (!font) return false;
    _font = font;
    _isTTF = false;
    updateLayout();
    return true;
}

bool Label::setTTFFont(const std::string& fontNameOrFile, float fontSize) {
    // The atlas is made in real pixels and glyphScale divides the factor out again: size 20 at a
    // content scale of 2 uses a 40 pixel atlas drawn at 0.5, so the text stays sharp at the same
    // node size.
    FontAtlas* atlas = FontAtlas::getOrCreate(fontNameOrFile, fontSize * getContentScaleFactor());
    if (!atlas) return false;
    _font = atlas;
    _isTTF = true;
    _ttfFontSize = fontSize;
    updateLayout();
    return true;
}

void Label::setString(const std::string& text) {
    // The same text is skipped only if it produced quads. A new label given "" therefore still
    // gets its layout and content size.
    if (text == _text && !_quads.empty()) return;
    _text = text;
    _codes = utf8ToUtf32(text);
    updateLayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == _hAlignment) return;
    _hAlignment = alignment;
    updateLayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == _vAlignment) return;
    _vAlignment = alignment;
    updateLayout();
}

void Label::setBMFontSize(float size) {
    // Zero stands for the font's own size; negative input is treated the same way.
    _bmFontSize = size > 0 ? size : 0;
    updateLayout();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = width > 0 ? width : 0;
    updateLayout();
}

void Label::setDimensions(float width, float height) {
    // A zero side means that the text decides that side of the box.
    _dimensions = Size(std::max(width, 0.f), std::max(height, 0.f));
    updateLayout();
}

void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    updateColor();
}

// Node units per font pixel. A bitmap font of size 32 shown at 48 with a content scale of 2 gives
// 0.5 * 1.5 = 0.75. TTF fonts skip the size ratio because their atlas is already made at the
// wanted size.
float Label::glyphScale() const {
    float scale = 1.f / getContentScaleFactor();
    if (!_isTTF && _font && _bmFontSize > 0 && _font->getFontSize() > 0)
        scale *= _bmFontSize / _font->getFontSize();
    return scale;
}

void Label::updateLayout() {
    _quads.clear();
    if (!_font) {
        Node::setContentSize(Size::ZERO);
        return;
    }
    // Must come before the first getGlyph: a TTF atlas returns null for glyphs that have not been
    // rendered yet.
    _font->prepareGlyphs(_codes);
    const float s = glyphScale();
    const float lineHeight = _font->getLineHeight();
    // The limit is converted to font pixels, so 200 units at a scale of 0.5 allow 400. A fixed box
    // width takes priority over the maximum line width, and 0 turns wrapping off.
    const float wrapWidth = (_dimensions.width > 0 ? _dimensions.width : _maxLineWidth) / s;

    // Break into lines at '\n' and, when wrapping, at the last space that fits.
    std::vector<LineRange> lines;
    // A character without a glyph takes no width, which matches the placing loop below, where it
    // is skipped.
    auto advanceOf = [&](size_t i) {
        const FontGlyph* g = _font->getGlyph(_codes[i]);
        if (!g) return 0.f;
        float kerning = i > 0 ? _font->getKerning(_codes[i - 1], _codes[i]) : 0.f;
        return g->xAdvance + kerning;
    };
    auto widthOf = [&](size_t begin, size_t end) {
        float w = 0;
        for (size_t i = begin; i < end; ++i) w += advanceOf(i);
        return w;
    };
    size_t lineStart = 0, lastSpace = std::u32string::npos;
    float pen = 0;
    for (size_t i = 0; i < _codes.size(); ++i) {
        char32_t c = _codes[i];
        if (c == '\n') {
            // Two line breaks in a row push an empty range, which keeps its height as a blank
            // line.
            lines.push_back({lineStart, i, pen});
            lineStart = i + 1;
            lastSpace = std::u32string::npos;
            pen = 0;
            continue;
        }
        float advance = advanceOf(i);
        // With advances of 10 and a limit of 35, "AB CD" reaches 40 at C. The line "AB" is closed
        // with width 20, and C starts the next one. A word too long for the line has no earlier
        // space to break at, so it runs past the limit.
        if (wrapWidth > 0 && pen + advance > wrapWidth && lastSpace != std::u32string::npos) {
            lines.push_back({lineStart, lastSpace, widthOf(lineStart, lastSpace)});
            lineStart = lastSpace + 1;
            lastSpace = std::u32string::npos;
            // The characters after the space were already measured on the old line, so the pen is
            // recomputed for the part that moved down.
            pen = widthOf(lineStart, i);
        }
        if (c == ' ') lastSpace = i;
        pen += advance;
    }
    // Runs for an empty text too, so the label is then one line high.
    lines.push_back({lineStart, _codes.size(), pen});

    float boxWidth = 0;
    for (const LineRange& line : lines) boxWidth = std::max(boxWidth, line.width);
    if (_dimensions.width > 0) boxWidth = _dimensions.width / s;
    const float textHeight = lineHeight * lines.size();
    const float boxHeight = _dimensions.height > 0 ? _dimensions.height / s : textHeight;
    // y grows upwards from the bottom of the box, and top is where the first line begins. For a
    // box of 100 and a text of 40 it is 100 for top, 70 for centre and 40 for bottom alignment.
    float top = boxHeight;
    if (_vAlignment == TextVAlignment::CENTER) top = boxHeight - (boxHeight - textHeight) / 2;
    if (_vAlignment == TextVAlignment::BOTTOM) top = textHeight;

    Texture2D* texture = _font->getTexture();
    const float texW = texture ? static_cast<float>(texture->getPixelsWide()) : 0.f;
    const float texH = texture ? static_cast<float>(texture->getPixelsHigh()) : 0.f;
    for (size_t l = 0; l < lines.size(); ++l) {
        const LineRange& line = lines[l];
        float x = 0;
        if (_hAlignment == TextHAlignment::CENTER) x = (boxWidth - line.width) / 2;
        if (_hAlignment == TextHAlignment::RIGHT) x = boxWidth - line.width;
        const float lineTop = top - lineHeight * l;
        for (size_t i = line.begin; i < line.end; ++i) {
            const FontGlyph* g = _font->getGlyph(_codes[i]);
            if (!g) continue;
            // The first character of a line has no neighbour on its left, so it gets no kerning;
            // this also keeps i - 1 from going below 0.
            if (i > line.begin) x += _font->getKerning(_codes[i - 1], _codes[i]);
            // Glyphs without pixels, such as spaces, add no quad but still move the pen. The
            // texture size test avoids dividing by zero.
            if (g->width > 0 && g->height > 0 && texW > 0 && texH > 0) {
                // With lineTop 40, yOffset 5, height 20 and a scale of 0.5, the quad spans y from
                // 7.5 to 17.5.
                float x1 = (x + g->xOffset) * s, y2 = (lineTop - g->yOffset) * s;
                float x2 = x1 + g->width * s, y1 = y2 - g->height * s;
                // The texture's origin is at the top, so v1 goes with the upper edge y2 and v2
                // with the lower edge y1.
                float u1 = g->x / texW, u2 = (g->x + g->width) / texW;
                float v1 = g->y / texH, v2 = (g->y + g->height) / texH;
                V3F_C4B_T2F_Quad q;
                q.tl = {{x1, y2, 0}, Color4B::WHITE, {u1, v1}};
                q.bl = {{x1, y1, 0}, Color4B::WHITE, {u1, v2}};
                q.tr = {{x2, y2, 0}, Color4B::WHITE, {u2, v1}};
                q.br = {{x2, y1, 0}, Color4B::WHITE, {u2, v2}};
                _quads.push_back(q);
            }
            x += g->xAdvance;
        }
    }
    Node::setContentSize(Size(boxWidth * s, boxHeight * s));
    // The quads were built white, so the current colour has to be written into them after each
    // layout.
    updateColor();
}

void Label::updateColor() {
    const Color3B& c = getDisplayedColor();
    // The node's colour and opacity are multiplied with the text colour. With opacity 128 and an
    // opaque text colour, a is 128; red 200 with text red 128 gives 100, then 50 after the
    // opacity.
    unsigned a = getDisplayedOpacity() * _textColor.a / 255;
    // Glyph textures are premultiplied, so the opacity goes into the colour too.
    Color4B color(static_cast<uint8_t>(c.r * _textColor.r / 255 * a / 255),
                  static_cast<uint8_t>(c.g * _textColor.g / 255 * a / 255),
                  static_cast<uint8_t>(c.b * _textColor.b / 255 * a / 255),
                  static_cast<uint8_t>(a));
    for (auto& q : _quads) q.tl.colors = q.bl.colors = q.tr.colors = q.br.colors = color;
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_quads.empty() || !_font) return;
    // The command is a member and is given a pointer to _quads, so both belong to the label and
    // not to this call.
    _quadCommand.init(_globalZOrder, _font->getTexture(), nullptr, _blendFunc, _quads.data(),
                      _quads.size(), transform, flags);
    renderer->addCommand(&_quadCommand);
}

}  // namespace engine

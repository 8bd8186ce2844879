/*
 * Shows a string through an engine label that exists only once a font has loaded. Text, colour,
 * alignment and size changes go straight to that label, while a new font or font size replaces it
 * through rebuild. Without a label the setters keep their values for the next one.
 */
#include "ui/objects/TextField.h"

#include "engine/2d/Label.h"
#include "engine/base/Log.h"
#include "ui/objects/DisplayNode.h"

namespace ui {

TextField* TextField::create() {
    auto* t = new TextField();
    t->autorelease();
    return t;
}

TextField::~TextField() {
    if (_label) _label->release();
}

void TextField::setText(const std::string& text) {
    _text = text;
    if (_label)
        _label->setString(text);
    else
        rebuild();
}

void TextField::setFont(const std::string& font) {
    if (font == _font) return;
    _font = font;
    // A different font earns a fresh attempt; a new font size alone does not retry one that
    // failed.
    _reportedMissingFont = false;
    rebuild();
}

void TextField::setFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    rebuild();
}

void TextField::setColor(const engine::Color3B& color) {
    _color = color;
    // The text colour stays opaque; the object's alpha reaches the label through cascading
    // opacity.
    if (_label) _label->setTextColor({color, 255});
}

void TextField::setAlign(HAlign align) {
    _align = align;
    if (_label) {
        _label->setHorizontalAlignment(align == HAlign::Left     ? engine::TextHAlignment::LEFT
                                       : align == HAlign::Center ? engine::TextHAlignment::CENTER
                                                                 : engine::TextHAlignment::RIGHT);
    }
}

void TextField::setVerticalAlign(VAlign align) {
    _valign = align;
    if (_label) {
        _label->setVerticalAlignment(align == VAlign::Top      ? engine::TextVAlignment::TOP
                                     : align == VAlign::Middle ? engine::TextVAlignment::CENTER
                                                               : engine::TextVAlignment::BOTTOM);
    }
}

void TextField::onSizeChanged() {
    if (_label) _label->setDimensions(_width, _height);
}

void TextField::rebuild() {
    if (_label) {
        _label->removeFromParent();
        _label->release();
        _label = nullptr;
    }
    // After a failure the flag stops further load attempts as well as repeated messages, until
    // setFont gets another name.
    if (_font.empty() || _reportedMissingFont) return;
    _label = engine::Label::createWithTTF(_text, _font, _fontSize, getSize());
    if (!_label) {
        // Reported once per font; the text is kept and shown once a font loads.
        engine::log("ui: text \"%s\": font \"%s\" cannot be loaded", _name.c_str(), _font.c_str());
        _reportedMissingFont = true;
        return;
    }
    _label->retain();
    _label->setAnchorPoint({0, 0});
    _label->setPosition(0, 0);
    _label->setCascadeOpacityEnabled(true);
    _node->addChild(_label, -1);
    // A new label knows none of the stored settings. These setters skip a null label, so they must
    // run after _label is assigned.
    setColor(_color);
    setAlign(_align);
    setVerticalAlign(_valign);
}

}  // namespace ui

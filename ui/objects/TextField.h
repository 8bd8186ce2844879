// A line or box of TTF text: the package's font (or a named registered one), size, colour
// and alignment inside the object's rectangle.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "ui/objects/Object.h"
#include "ui/package/PackageData.h"

namespace engine {
class Label;
}

namespace ui {

class TextField : public Object {
  public:
    static TextField* create();
    ~TextField() override;

    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    // A font name registered with Package::registerFont, or a .ttf file.
    void setFont(const std::string& font);
    const std::string& getFont() const { return _font; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setColor(const engine::Color3B& color);
    const engine::Color3B& getColor() const { return _color; }
    void setAlign(HAlign align);
    void setVerticalAlign(VAlign align);
    HAlign getAlign() const { return _align; }
    VAlign getVerticalAlign() const { return _valign; }

  protected:
    TextField() = default;
    void onSizeChanged() override;

  private:
    void rebuild();

    std::string _text, _font;
    float _fontSize = 28;
    engine::Color3B _color;
    HAlign _align = HAlign::Left;
    VAlign _valign = VAlign::Top;
    engine::Label* _label = nullptr;
    bool _reportedMissingFont = false;
};

}  // namespace ui

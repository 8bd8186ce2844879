// A clickable component. Pressing shows its template's "down" page (or shrinks it a little);
// a release inside clicks: a check button toggles its selected state first, then the click
// sound plays (when the root's UI sounds are on) and the click listeners run.
// Pages of the template's "button" controller that the button drives, when present:
// "up", "down", "selected", "selectedDown".
#pragma once

#include <string>

#include "ui/objects/Component.h"

namespace ui {

class TextField;

class Button : public Component {
  public:
    static Button* create();

    // Applies the package's settings once the template's children are in place.
    void setup(const ButtonDef& def);

    void setTitle(const std::string& title);
    const std::string& getTitle() const { return _title; }
    // An image item of the package shown in the template's child "icon".
    void setIcon(const std::string& itemName);
    const std::string& getIcon() const { return _icon; }
    void setMode(ButtonMode mode) { _mode = mode; }
    ButtonMode getMode() const { return _mode; }
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    bool isPressed() const { return _pressed; }
    // The sound item played on click (empty: the package's click sound).
    void setSound(const std::string& itemName) { _sound = itemName; }
    const std::string& getSound() const { return _sound; }

  protected:
    Button() = default;
    bool takesTouches() const override { return true; }
    void onPressChanged(bool pressed) override;
    void onClick() override;

  private:
    void updateState();

    std::string _title, _icon, _sound;
    ButtonMode _mode = ButtonMode::Common;
    bool _selected = false, _pressed = false;
    float _downScale = 0.94f;
};

}  // namespace ui

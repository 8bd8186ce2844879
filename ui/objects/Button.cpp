/*
 * Keeps a button's selected and pressed flags and turns them into what is seen. setup, setSelected
 * and onPressChanged all end in updateState, which picks a page of the template's controller or
 * scales the display node. A click on a check button goes through setSelected too, so flag and
 * picture change together.
 */
#include "ui/objects/Button.h"

#include "engine/scene/Node.h"
#include "ui/objects/DisplayNode.h"
#include "ui/objects/Image.h"
#include "ui/objects/TextField.h"
#include "ui/package/Package.h"
#include "ui/root/Root.h"

namespace ui {

Button* Button::create() {
    auto* b = new Button();
    b->refreshTouchListener();
    b->autorelease();
    return b;
}

void Button::setup(const ButtonDef& def) {
    _mode = def.mode;
    _downScale = def.downScale;
    _sound = def.sound;
    // With no title in the definition, the text already in the template is taken over, so getTitle
    // agrees with what is shown.
    if (!def.title.empty())
        setTitle(def.title);
    else if (Object* t = getChild("title"); t && t->asTextField())
        _title = t->asTextField()->getText();
    if (!def.icon.empty()) setIcon(def.icon);
    setSelected(def.selected);
    updateState();
}

// A "title" child that is itself a button gets the title passed on, and so on down to a text
// field.
void Button::setTitle(const std::string& title) {
    _title = title;
    if (Object* t = getChild("title")) {
        if (TextField* text = t->asTextField())
            text->setText(title);
        else if (Button* b = t->asButton())
            b->setTitle(title);
    }
}

// The name is remembered even when there is no image child or package to show it.
void Button::setIcon(const std::string& itemName) {
    _icon = itemName;
    Object* icon = getChild("icon");
    if (icon && icon->asImage() && _package)
        icon->asImage()->setItem(_package->getData().item(itemName));
}

void Button::setSelected(bool selected) {
    _selected = selected;
    updateState();
}

void Button::onPressChanged(bool pressed) {
    _pressed = pressed;
    updateState();
}

void Button::updateState() {
    Controller* c = getController("button");
    int up = c ? c->getPageIndexByName("up") : -1;
    int down = c ? c->getPageIndexByName("down") : -1;
    int selected = c ? c->getPageIndexByName("selected") : -1;
    int selectedDown = c ? c->getPageIndexByName("selectedDown") : -1;
    bool driven = up >= 0 || down >= 0 || selected >= 0;
    if (driven) {
        int page = up;
        if (_selected)
            page = _pressed && selectedDown >= 0 ? selectedDown : selected;
        else if (_pressed)
            page = down;
        // Falls back to "up" when the wanted page is missing: with only "up" at 0, a press gives
        // down = -1, so page 0 stays and the button shrinks instead.
        if (page < 0) page = _selected && selected >= 0 ? selected : up;
        if (page >= 0) c->setSelectedIndex(page);
    }
    // Without a page of its own for the press, the button shrinks a little while held.
    bool shrink = _pressed && (!driven || (_selected ? selectedDown < 0 && down < 0 : down < 0));
    // The factor multiplies the button's own scale, so release restores it exactly: 2 becomes 1.88
    // while held at 0.94.
    float k = shrink ? _downScale : 1.f;
    _node->setScale(_scaleX * k, _scaleY * k);
}

void Button::onClick() {
    if (_mode == ButtonMode::Check) setSelected(!_selected);
    Root* root = Root::getInstance();
    if (root && root->isSoundEnabled() && _package) {
        const std::string& name = _sound.empty() ? _package->getData().clickSound : _sound;
        if (const ItemDef* item = _package->getData().item(name)) root->playSound(item->file);
    }
}

}  // namespace ui

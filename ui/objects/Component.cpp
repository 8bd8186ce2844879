/*
 * Holds an ordered list of retained children and keeps three things in step with it: the display
 * nodes' z order, the layout when the size changes, and the properties that controller pages and
 * transitions set. A package build calls setDefinition, adds the children, then calls finishBuild;
 * after that a page change arrives in applyController and a transition's values in
 * applyTransitionValue. Both find their child by its name in the definition, and both convert
 * authored top-down positions to y-up ones.
 */
#include "ui/objects/Component.h"

#include <algorithm>

#include "engine/scene/LayerColor.h"
#include "ui/objects/Button.h"
#include "ui/objects/DisplayNode.h"
#include "ui/objects/Image.h"
#include "ui/objects/TextField.h"
#include "ui/package/Package.h"

namespace ui {

// Fills and skins sit below every child.
constexpr int FILL_Z = -1000;

Component* Component::create() {
    auto* c = new Component();
    c->autorelease();
    return c;
}

Component::Component() = default;

Component::~Component() {
    // Transitions first: they point at children.
    _transitions.clear();
    // A child may outlive this component if someone else retains it, so its parent pointer is
    // cleared before the release.
    for (Object* child : _children) {
        child->setParentInternal(nullptr);
        child->release();
    }
    _children.clear();
    if (_fill) _fill->release();
}

// --- Children ------------------------------------------------------------------------------

void Component::addChild(Object* child) {
    addChildAt(child, numChildren());
}

void Component::addChildAt(Object* child, int index) {
    if (!child || child == this) return;
    // Retained before it leaves its old parent, whose release could otherwise be the last one and
    // destroy it.
    child->retain();
    if (child->getParent()) child->getParent()->removeChild(child);
    // Clamped only after the removal, since the old parent may be this component: with three
    // children, moving the first to index 3 leaves two, so it goes in at 2, the end.
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, child);
    child->setParentInternal(this);
    _node->addChild(child->getDisplayObject(), index);
    // An insert in the middle shifts the later children, so their z orders are assigned again.
    renumberChildren();
}

void Component::removeChild(Object* child) {
    int index = getChildIndex(child);
    if (index < 0) return;
    // The display node leaves first, so exit handlers still find the child in its parent.
    child->retain();
    child->getDisplayObject()->removeFromParentAndCleanup(false);
    // Looked up again because exit handlers may have changed the list, or removed this very child;
    // then the list's reference is already gone and only the temporary one is released.
    index = getChildIndex(child);
    if (index >= 0) {
        _children.erase(_children.begin() + index);
        child->setParentInternal(nullptr);
        child->release();
    }
    child->release();
}

// Tests the list afresh each time round, so children that exit handlers add or remove are
// accounted for.
void Component::removeChildren() {
    while (!_children.empty()) removeChild(_children.back());
}

Object* Component::getChildAt(int index) const {
    return index >= 0 && index < numChildren() ? _children[index] : nullptr;
}

int Component::getChildIndex(const Object* child) const {
    auto it = std::find(_children.begin(), _children.end(), child);
    return it == _children.end() ? -1 : static_cast<int>(it - _children.begin());
}

// Moves the child without touching its reference count or parent. The index is the place after
// removal: in A, B, C, moving A to 2 gives B, C, A.
void Component::setChildIndex(Object* child, int index) {
    int old = getChildIndex(child);
    if (old < 0) return;
    _children.erase(_children.begin() + old);
    index = std::clamp(index, 0, numChildren());
    _children.insert(_children.begin() + index, child);
    renumberChildren();
}

// Makes each child's z order equal its list index, starting at 0 and so above FILL_Z.
void Component::renumberChildren() {
    for (size_t i = 0; i < _children.size(); ++i) {
        _node->reorderChild(_children[i]->getDisplayObject(), static_cast<int>(i));
    }
}

Object* Component::getChild(const std::string& name) const {
    for (Object* child : _children) {
        if (child->getName() == name) return child;
    }
    return nullptr;
}

Controller* Component::getController(const std::string& name) const {
    for (const auto& c : _controllers) {
        if (c->getName() == name) return c.get();
    }
    return nullptr;
}

Controller* Component::getControllerAt(int index) const {
    return index >= 0 && index < getControllerCount() ? _controllers[index].get() : nullptr;
}

Transition* Component::getTransition(const std::string& name) const {
    for (const auto& t : _transitions) {
        if (t->getName() == name) return t.get();
    }
    return nullptr;
}

// --- Layout --------------------------------------------------------------------------------

void Component::onSizeChanged() {
    // Works from the change since the last layout, not from authored positions, so offsets that
    // code gave a child are kept. Growing from 1280 to 1400 high gives dh = 120: a Start child
    // moves up 120, a Center child 60, a Stretch child grows by 120 and an End child stays.
    float dw = _width - _layoutSize.width, dh = _height - _layoutSize.height;
    // Recorded before the children are touched, so a second call at the same size finds no
    // difference and returns early.
    _layoutSize = getSize();
    if (_fill) _fill->setContentSize(getSize());
    if (dw == 0 && dh == 0) return;
    for (Object* child : _children) {
        float x = child->getX(), y = child->getY();
        float w = child->getWidth(), h = child->getHeight();
        switch (child->getHorizontalAnchor()) {
            case Anchor::Start:
                break;
            case Anchor::Center:
                x += dw / 2;
                break;
            case Anchor::End:
                x += dw;
                break;
            case Anchor::Stretch:
                w += dw;
                break;
        }
        // y grows upward: keeping the distance to the top edge moves the child up.
        switch (child->getVerticalAnchor()) {
            case Anchor::Start:
                y += dh;
                break;
            case Anchor::Center:
                y += dh / 2;
                break;
            case Anchor::End:
                break;
            case Anchor::Stretch:
                h += dh;
                break;
        }
        child->setSize(w, h);
        child->setPosition(x, y);
    }
}

// --- Definition ----------------------------------------------------------------------------

void Component::setDefinition(const ComponentDef* def) {
    // The definition is kept by pointer, and the transitions point into it as well, so the package
    // data must outlive the component.
    _def = def;
    // Set ahead of the size itself, so that onSizeChanged sees no difference and does not treat
    // the first size as a resize.
    _layoutSize = def->size;
    Object::setSize(def->size);
    if (def->hasFill) {
        _fill = engine::LayerColor::create(def->fill, def->size.width, def->size.height);
        // Held by a reference of its own, which the destructor gives back.
        _fill->retain();
        _fill->setCascadeOpacityEnabled(true);
        _node->addChild(_fill, FILL_Z);
    }
    _controllers.clear();
    for (size_t i = 0; i < def->controllers.size(); ++i) {
        const ControllerDef& c = def->controllers[i];
        _controllers.push_back(
            std::make_unique<Controller>(this, static_cast<int>(i), c.name, c.pages));
    }
    _transitions.clear();
    for (const TransitionDef& t : def->transitions) {
        _transitions.push_back(std::make_unique<Transition>(&t, this));
    }
}

// Needs the children in place, because applying a page looks them up by name. A component without
// a definition has nothing to select.
void Component::finishBuild() {
    if (!_def) return;
    for (size_t i = 0; i < _controllers.size(); ++i) {
        _controllers[i]->setSelectedIndex(_def->controllers[i].selected);
    }
}

// Goes by name rather than by position, so it still works after children are reordered or removed;
// if names repeat, the first match is returned.
Object* Component::definedChild(int index) const {
    if (!_def || index < 0 || index >= static_cast<int>(_def->children.size())) return nullptr;
    return getChild(_def->children[index].name);
}

void Component::applyController(Controller* controller) {
    if (!_def || controller->getIndex() >= static_cast<int>(_def->controllers.size())) return;
    int page = controller->getSelectedIndex();
    for (size_t i = 0; i < _def->children.size(); ++i) {
        const ChildDef& def = _def->children[i];
        Object* child = nullptr;
        for (const GearDef& gear : def.gears) {
            if (gear.controller != controller->getIndex()) continue;
            // Looked up at the first gear that follows this controller, then reused for the
            // child's other gears; children without such a gear cost no search.
            if (!child) child = definedChild(static_cast<int>(i));
            if (!child) break;
            switch (gear.kind) {
                case GearKind::Display:
                    // A page past the end of the list counts as hidden.
                    child->setGearVisible(page < static_cast<int>(gear.shownOn.size()) &&
                                          gear.shownOn[page]);
                    break;
                case GearKind::XY: {
                    auto it = gear.xy.find(page);
                    // A page the gear does not list puts the child back at its authored position.
                    engine::Vec2 p = it == gear.xy.end() ? def.xy : it->second;
                    // Uses the child's present height: in a component 1280 high, a child 80 high
                    // authored at y 100 lands at 1280 - 100 - 80 = 1100.
                    child->setPosition(fromTopDown(p, child->getHeight()));
                    break;
                }
                case GearKind::Look: {
                    auto it = gear.looks.find(page);
                    applyLook(child, def, gear, it == gear.looks.end() ? nullptr : &it->second);
                    break;
                }
            }
        }
    }
}

// A page's look; on pages the gear does not list (look null), the authored value of each
// property that some page of the gear changes.
void Component::applyLook(Object* child, const ChildDef& def, const GearDef& gear,
                          const GearLook* look) {
    GearLook l;
    if (look) {
        l = *look;
    } else {
        // Gathers which properties the gear ever changes. If only page 1 sets alpha, going to page
        // 2 restores the authored alpha but leaves scale, rotation and the rest as they are.
        for (const auto& entry : gear.looks) {
            l.hasAlpha |= entry.second.hasAlpha;
            l.hasScale |= entry.second.hasScale;
            l.hasRotation |= entry.second.hasRotation;
            l.hasColor |= entry.second.hasColor;
            l.hasText |= entry.second.hasText;
            l.hasIcon |= entry.second.hasIcon;
        }
        l.alpha = def.alpha;
        l.scale = def.scale;
        l.rotation = def.rotation;
        l.color = def.color;
        // A button keeps its authored title and icon in its own settings; other kinds take the
        // text settings and the source item.
        l.text = def.kind == ObjectKind::Button ? def.button.title : def.text.text;
        l.icon = def.kind == ObjectKind::Button ? def.button.icon : def.src;
    }
    if (l.hasAlpha) child->setAlpha(l.alpha);
    if (l.hasScale) child->setScale(l.scale.x, l.scale.y);
    if (l.hasRotation) child->setRotation(l.rotation);
    if (l.hasColor) {
        if (TextField* t = child->asTextField()) t->setColor(l.color);
        if (Image* im = child->asImage()) im->setColor(l.color);
    }
    if (l.hasText) {
        if (TextField* t = child->asTextField()) t->setText(l.text);
        if (Button* b = child->asButton()) b->setTitle(l.text);
    }
    // An empty icon name leaves the present image alone instead of clearing it.
    if (l.hasIcon && !l.icon.empty() && _package) {
        if (Image* im = child->asImage()) im->setItem(_package->getData().item(l.icon));
        if (Button* b = child->asButton()) b->setIcon(l.icon);
    }
}

void Component::applyTransitionValue(int childIndex, TransitionProperty property,
                                     const float value[2]) {
    // The child may have been removed while its transition still runs; its values are then
    // dropped.
    Object* child = definedChild(childIndex);
    if (!child) return;
    // XY and Scale use both numbers; the others read only value[0], and Visible takes anything but
    // 0 as shown.
    switch (property) {
        case TransitionProperty::XY:
            child->setPosition(fromTopDown({value[0], value[1]}, child->getHeight()));
            break;
        case TransitionProperty::Scale:
            child->setScale(value[0], value[1]);
            break;
        case TransitionProperty::Alpha:
            child->setAlpha(value[0]);
            break;
        case TransitionProperty::Rotation:
            child->setRotation(value[0]);
            break;
        case TransitionProperty::Visible:
            child->setVisible(value[0] != 0);
            break;
    }
}

}  // namespace ui

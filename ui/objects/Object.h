// The base of every UI object: a rectangle with position, size, pivot, scale, rotation,
// alpha and visibility, shown by a display node in the engine's scene graph, optionally
// taking touches (click listeners). Reference counted like engine objects: create()
// returns an autoreleased object, a parent component retains its children.
//
// Space: the position is the object's bottom-left corner in its parent's space, x right and
// y up, before scale and rotation; scale and rotation turn about the pivot (normalised over
// the size, (0, 0) the bottom-left corner).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "ui/package/PackageData.h"

namespace engine {
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace engine

namespace ui {

class Button;
class Component;
class DisplayNode;
class Graph;
class Image;
class Package;
class ProgressBar;
class Root;
class TextField;
class Window;

enum class UIEvent { Click, Enter, Exit };

class Object : public engine::Ref {
  public:
    using Listener = std::function<void()>;

    static Object* create();
    ~Object() override;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    Component* getParent() const { return _parent; }
    // The display node: add engine nodes to it to show them inside this object.
    engine::Node* getDisplayObject() const;

    // --- Geometry ------------------------------------------------------------------------
    void setPosition(float x, float y);
    void setPosition(const engine::Vec2& p) { setPosition(p.x, p.y); }
    engine::Vec2 getPosition() const { return {_x, _y}; }
    float getX() const { return _x; }
    float getY() const { return _y; }
    void setX(float x) { setPosition(x, _y); }
    void setY(float y) { setPosition(_x, y); }
    void setSize(float width, float height);
    void setSize(const engine::Size& s) { setSize(s.width, s.height); }
    engine::Size getSize() const { return {_width, _height}; }
    float getWidth() const { return _width; }
    float getHeight() const { return _height; }
    void setPivot(float x, float y);
    engine::Vec2 getPivot() const { return _pivot; }
    void setScale(float scaleX, float scaleY);
    void setScale(float scale) { setScale(scale, scale); }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, positive clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    // 0 (transparent) to 1; applies to the children too.
    void setAlpha(float alpha);
    float getAlpha() const { return _alpha; }
    void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    // Whether the object and its children take touches at all.
    void setTouchable(bool touchable);
    bool isTouchable() const { return _touchable; }
    // How the object follows its parent's size (left/top-anchored by default).
    void setAnchors(Anchor horizontal, Anchor vertical) {
        _hAnchor = horizontal;
        _vAnchor = vertical;
    }
    Anchor getHorizontalAnchor() const { return _hAnchor; }
    Anchor getVerticalAnchor() const { return _vAnchor; }
    // Makes the object as large as the root (the visible screen).
    void makeFullScreen();
    // Moves the object to the middle of its parent (or of the root when it has none).
    void center();

    // Converts a point from this object's space (bottom-left origin) to world space and back.
    engine::Vec2 localToWorld(const engine::Vec2& p) const;
    engine::Vec2 worldToLocal(const engine::Vec2& p) const;
    // Whether a world point lies inside the object's rectangle (scale and rotation counted).
    bool hitTest(const engine::Vec2& worldPoint) const;
    // In the running scene, with every ancestor visible.
    bool isOnStage() const;
    bool isVisibleOnStage() const;

    // --- Events --------------------------------------------------------------------------
    // Click: a touch that began and ended inside the object. Enter/Exit: the display node
    // joined or left the running scene. Listeners run in the order they were added.
    void addEventListener(UIEvent type, Listener listener);
    void addClickListener(Listener listener) {
        addEventListener(UIEvent::Click, std::move(listener));
    }
    void removeEventListeners(UIEvent type);
    // Sends a click as if the object had been tapped (buttons toggle and play their sound).
    void performClick();

    // --- Typed look-ups: null when the object is of another kind --------------------------
    Component* asCom();
    Button* asButton();
    TextField* asTextField();
    Image* asImage();
    ProgressBar* asProgress();
    Graph* asGraph();
    Window* asWindow();

    // The package that built this object, or null.
    const Package* getPackage() const { return _package; }
    void setPackage(const Package* package) { _package = package; }

    // --- Called by the display node and the parent ----------------------------------------
    void handleEnterStage();
    void handleExitStage();
    void setParentInternal(Component* parent) { _parent = parent; }
    // Visibility set by controllers, on top of the object's own.
    void setGearVisible(bool visible);
    bool isGearVisible() const { return _gearVisible; }

  protected:
    Object();
    // Called after the size changed (components resize their children, images re-slice).
    virtual void onSizeChanged() {}
    // Whether this object claims touches that hit it (click listeners, buttons, windows).
    virtual bool takesTouches() const;
    // Whether the objects inside this one may take touches now (a window only while it is
    // fully shown).
    virtual bool letsChildrenTakeTouches() const { return true; }
    // Press state while a claimed touch is inside (buttons show their down look).
    virtual void onPressChanged(bool pressed) {}
    virtual void onClick() {}
    void dispatch(UIEvent type);
    // Installs or removes the touch listener when takesTouches() may have changed.
    void refreshTouchListener();

    std::string _name;
    Component* _parent = nullptr;
    DisplayNode* _node = nullptr;
    const Package* _package = nullptr;
    float _x = 0, _y = 0, _width = 0, _height = 0;
    engine::Vec2 _pivot{0, 0};
    float _scaleX = 1, _scaleY = 1, _rotation = 0, _alpha = 1;
    bool _visible = true, _gearVisible = true, _touchable = true;
    Anchor _hAnchor = Anchor::Start, _vAnchor = Anchor::Start;

  private:
    void updateNodeGeometry();
    void releaseListener();
    void updateNodeVisible();
    // Touchable itself and every parent, and no parent holding its children's touches back.
    bool acceptsTouchNow() const;
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch, bool cancelled);

    struct Entry {
        UIEvent type;
        Listener listener;
    };
    std::vector<Entry> _listeners;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
    bool _pressed = false;
};

}  // namespace ui

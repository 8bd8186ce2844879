/*
 * Gives a UI object its rectangle, its visibility and its touch handling by driving an engine node
 * that it owns. Setters store the value in the object first and then push it to the node, so
 * getters never read the node back. Touches arrive through a listener that exists only while
 * takesTouches() holds; began, moved and ended keep one pressed flag, and a release inside ends in
 * performClick(). Stage entry and exit come from the node and go out through the same dispatch()
 * as clicks.
 */
#include "ui/objects/Object.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "ui/objects/Button.h"
#include "ui/objects/Component.h"
#include "ui/objects/DisplayNode.h"
#include "ui/objects/Graph.h"
#include "ui/objects/Image.h"
#include "ui/objects/ProgressBar.h"
#include "ui/objects/TextField.h"
#include "ui/root/Root.h"
#include "ui/root/Window.h"
#include "ui/tween/TweenManager.h"

namespace ui {

Object* Object::create() {
    auto* o = new Object();
    o->autorelease();
    return o;
}

Object::Object() {
    // create() hands back an autoreleased node, so the object takes its own reference, which the
    // destructor gives up.
    _node = DisplayNode::create(this);
    _node->retain();
    updateNodeGeometry();
}

Object::~Object() {
    // The listener's callbacks capture a raw `this`, so it has to leave the dispatcher before the
    // object's memory goes.
    if (_touchListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
        releaseListener();
    }
    // Detach before removing: taking the node off a running scene fires onExit(), which would
    // otherwise retain and call an object already being destroyed.
    _node->detachOwner();
    _node->removeFromParentAndCleanup(true);
    _node->release();
}

engine::Node* Object::getDisplayObject() const {
    return _node;
}

void Object::releaseListener() {
    _touchListener->release();
    _touchListener = nullptr;
}

// --- Geometry ------------------------------------------------------------------------------

void Object::updateNodeGeometry() {
    _node->setContentSize({_width, _height});
    _node->setAnchorPoint(_pivot);
    // The node's position is where its anchor point lands, so the pivot's offset is added to keep
    // _x, _y at the bottom-left corner. With x 100, width 50 and pivot 0.5 the node sits at 125.
    // This must be redone whenever position, size or pivot changes.
    _node->setPosition(_x + _pivot.x * _width, _y + _pivot.y * _height);
}

void Object::setPosition(float x, float y) {
    _x = x;
    _y = y;
    updateNodeGeometry();
}

void Object::setSize(float width, float height) {
    width = width < 0 ? 0 : width;
    height = height < 0 ? 0 : height;
    // An unchanged size stops here, so onSizeChanged() does not run. Negative sizes were already
    // raised to 0, so -5 on an empty axis counts as unchanged.
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    updateNodeGeometry();
    onSizeChanged();
}

void Object::setPivot(float x, float y) {
    _pivot = {x, y};
    updateNodeGeometry();
}

void Object::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    _node->setScale(scaleX, scaleY);
}

void Object::setRotation(float degrees) {
    _rotation = degrees;
    _node->setRotation(degrees);
}

void Object::setAlpha(float alpha) {
    _alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
    // Adding 0.5 rounds to the nearest step instead of cutting off: alpha 0.5 gives 128, and 1
    // still gives 255.
    _node->setOpacity(static_cast<uint8_t>(_alpha * 255 + 0.5f));
}

void Object::setVisible(bool visible) {
    _visible = visible;
    updateNodeVisible();
}

void Object::setGearVisible(bool visible) {
    _gearVisible = visible;
    updateNodeVisible();
}

void Object::updateNodeVisible() {
    _node->setVisible(_visible && _gearVisible);
}

void Object::setTouchable(bool touchable) {
    _touchable = touchable;
}

void Object::makeFullScreen() {
    if (Root* root = Root::getInstance()) setSize(root->getSize());
}

void Object::center() {
    engine::Size area;
    if (_parent)
        area = _parent->getSize();
    else if (Root* root = Root::getInstance())
        area = root->getSize();
    // Uses the unscaled size: a 200 wide object in a 720 wide area gets x 260, whatever its scale.
    setPosition((area.width - _width) / 2, (area.height - _height) / 2);
}

engine::Vec2 Object::localToWorld(const engine::Vec2& p) const {
    return _node->convertToWorldSpace(p);
}

engine::Vec2 Object::worldToLocal(const engine::Vec2& p) const {
    return _node->convertToNodeSpace(p);
}

bool Object::hitTest(const engine::Vec2& worldPoint) const {
    engine::Vec2 p = worldToLocal(worldPoint);
    // The point is already in the object's own space, so it is compared with the unscaled size.
    // All four edges count as inside.
    return p.x >= 0 && p.y >= 0 && p.x <= _width && p.y <= _height;
}

bool Object::isOnStage() const {
    return _node->isInRunningScene();
}

bool Object::isVisibleOnStage() const {
    if (!isOnStage()) return false;
    // Climbs the engine nodes rather than _parent, so a hidden plain engine node above the object
    // counts too.
    for (const engine::Node* n = _node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

// --- Events --------------------------------------------------------------------------------

void Object::addEventListener(UIEvent type, Listener listener) {
    // An empty std::function would throw when dispatch() called it.
    if (!listener) return;
    _listeners.push_back({type, std::move(listener)});
    if (type == UIEvent::Click) refreshTouchListener();
}

void Object::removeEventListeners(UIEvent type) {
    std::vector<Entry> kept;
    for (Entry& e : _listeners) {
        if (e.type != type) kept.push_back(std::move(e));
    }
    _listeners = std::move(kept);
    if (type == UIEvent::Click) refreshTouchListener();
}

void Object::dispatch(UIEvent type) {
    // Listeners may add or remove listeners, or release this object: work on a copy and keep
    // the object alive until the last one returns.
    std::vector<Listener> calls;
    for (const Entry& e : _listeners) {
        if (e.type == type) calls.push_back(e.listener);
    }
    // Since the copy is fixed by now, a listener removed by an earlier one still runs in this
    // round, and one added waits for the next.
    if (calls.empty()) return;
    retain();
    for (const Listener& l : calls) l();
    release();
}

void Object::performClick() {
    retain();
    // onClick() goes first so that listeners see its effect, such as a check button's new selected
    // state. The reference held here covers both calls, as either may release the object.
    onClick();
    dispatch(UIEvent::Click);
    release();
}

void Object::handleEnterStage() {
    dispatch(UIEvent::Enter);
}

void Object::handleExitStage() {
    // An object taken off the stage in mid-press would otherwise keep its down look.
    if (_pressed) {
        _pressed = false;
        onPressChanged(false);
    }
    dispatch(UIEvent::Exit);
}

bool Object::takesTouches() const {
    for (const Entry& e : _listeners) {
        if (e.type == UIEvent::Click) return true;
    }
    return false;
}

void Object::refreshTouchListener() {
    bool wanted = takesTouches();
    // _touchListener is non-null exactly while a listener is installed, so repeated calls neither
    // add a second one nor remove one twice.
    if (wanted == (_touchListener != nullptr)) return;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (!wanted) {
        dispatcher->removeEventListener(_touchListener);
        releaseListener();
        return;
    }
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->retain();
    // A claimed touch is not offered to what lies below (the board, other objects).
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        return onTouchBegan(t);
    };
    _touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { onTouchMoved(t); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
        onTouchEnded(t, false);
    };
    _touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) {
        onTouchEnded(t, true);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, _node);
}

bool Object::acceptsTouchNow() const {
    if (!isTouchable()) return false;
    for (const Object* o = getParent(); o; o = o->getParent()) {
        if (!o->isTouchable() || !o->letsChildrenTakeTouches()) return false;
    }
    return true;
}

bool Object::onTouchBegan(engine::Touch* touch) {
    if (!touch || !isVisibleOnStage() || !acceptsTouchNow()) return false;
    if (!hitTest(touch->getLocation())) return false;
    _pressed = true;
    onPressChanged(true);
    return true;
}

void Object::onTouchMoved(engine::Touch* touch) {
    bool inside = hitTest(touch->getLocation());
    // Sliding out lifts the press and sliding back in restores it; onPressChanged() hears only of
    // the crossings, not of every move.
    if (inside != _pressed) {
        _pressed = inside;
        onPressChanged(inside);
    }
}

void Object::onTouchEnded(engine::Touch* touch, bool cancelled) {
    // Only the end point decides: a finger that left and came back still clicks, while a cancelled
    // touch never does.
    bool inside = !cancelled && hitTest(touch->getLocation());
    if (_pressed) {
        _pressed = false;
        onPressChanged(false);
    }
    // A touch that began before its window started closing clicks nothing either.
    if (inside && isVisibleOnStage() && acceptsTouchNow()) performClick();
}

// --- Typed look-ups --------------------------------------------------------------------------

Component* Object::asCom() {
    // Derived kinds match as well: a Button is a Component, so asCom() on it is not null.
    return dynamic_cast<Component*>(this);
}
Button* Object::asButton() {
    return dynamic_cast<Button*>(this);
}
TextField* Object::asTextField() {
    return dynamic_cast<TextField*>(this);
}
Image* Object::asImage() {
    return dynamic_cast<Image*>(this);
}
ProgressBar* Object::asProgress() {
    return dynamic_cast<ProgressBar*>(this);
}
Graph* Object::asGraph() {
    return dynamic_cast<Graph*>(this);
}
Window* Object::asWindow() {
    return dynamic_cast<Window*>(this);
}

}  // namespace ui

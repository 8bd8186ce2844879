/*
 * Builds the tree of nodes that a scene consists of and walks it once per visit so that nodes can
 * queue their drawing. A parent holds one reference to each child while the child points back
 * without one, so adding, removing and destroying must change both sides together. Geometry
 * setters record a value and mark the transform dirty; matrices are computed on request, and
 * visit() sorts the children and hands transforms and dirty flags down. Colour and opacity instead
 * spread to the children at once. Entering and leaving a running scene resumes and pauses
 * scheduler, actions and listeners together, and code that calls back into nodes holds references
 * because callbacks may change the tree.
 */
#include "engine/scene/Node.h"

#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

namespace engine {

// One counter for all nodes. It is raised before use, so the first value given out is 1 and a
// later arrival always compares greater until the counter wraps.
unsigned int Node::s_globalOrderOfArrival = 0;
unsigned short Node::s_visitingCameraFlag = 1;

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.f;

// Holds a reference for the length of a call that may drop the last other one.
class KeepAlive {
  public:
    // The reference is dereferenced at once, so null is not allowed here.
    explicit KeepAlive(Ref* ref) : _ref(ref) { _ref->retain(); }
    ~KeepAlive() { _ref->release(); }
    // A copy would release a second time for a single retain.
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

  private:
    Ref* _ref;
};

// The children as they are now, each retained, so that callbacks may change the tree.
class ChildrenSnapshot {
  public:
    // The list is copied first and retained from the copy, so the destructor releases exactly the
    // nodes retained here, whatever has happened to the parent's own list meanwhile.
    explicit ChildrenSnapshot(const std::vector<Node*>& children) : _children(children) {
        for (Node* child : _children) child->retain();
    }
    ~ChildrenSnapshot() {
        for (Node* child : _children) child->release();
    }
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;
    const std::vector<Node*>& get() const { return _children; }

  private:
    std::vector<Node*> _children;
};

// Multiplies two channels as fractions of 255, rounding down: 200 by 128 gives 25600 / 255 = 100.
// A factor of 255 leaves the value unchanged and 0 gives 0. The product is computed as int, so it
// cannot overflow a byte before the division.
uint8_t scaleChannel(uint8_t value, uint8_t by) {
    return static_cast<uint8_t>(value * by / 255);
}

}  // namespace

// --- Life ----------------------------------------------------------------------------------

Node::Node() {
    // The three services are looked up once and kept as plain pointers; the destructor still uses
    // two of them, so they must outlive every node.
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _actionManager = director->getActionManager();
    _eventDispatcher = director->getEventDispatcher();
}

Node* Node::create() {
    auto* node = new Node();
    // A node whose init() fails has not been autoreleased yet, so it is deleted directly.
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    // The caller gets no lasting reference: the node must be added to a parent or retained to
    // survive the autorelease.
    node->autorelease();
    return node;
}

bool Node::init() {
    return true;
}

Node::~Node() {
    for (Node* child : _children) {
        // A child may live on through another owner, so its back pointer is cleared before the
        // release. Neither onExit() nor cleanup() is called on it from here.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    // A node with running actions is retained by the action manager, so none are left here.
    _eventDispatcher->removeEventListenersForTarget(this);
    // Scheduled callbacks capture this node as a plain pointer without retaining it, so they must
    // be gone before its memory is.
    _scheduler->unscheduleAllForTarget(this);
}

// --- Hierarchy -----------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z order the child already has. Null is ignored silently here, while the other
    // overloads log it.
    if (child) addChild(child, child->_localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Checked before the tag is set, so a refused child keeps its old tag; insertChild() repeats
    // the check for callers that come to it directly.
    if (!canAdopt(child)) return;
    child->setTag(tag);
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) return;
    child->setName(name);
    insertChild(child, localZOrder);
}

bool Node::canAdopt(const Node* child) const {
    if (!child) {
        log("Node: addChild of a null child");
        return false;
    }
    if (child->_parent) {
        log("Node: addChild of a node that already has a parent (tag %d, name \"%s\")", child->_tag,
            child->_name.c_str());
        return false;
    }
    // The walk starts at this node, so adding a node to itself is refused too. As the child has no
    // parent by now, a cycle could only arise if it were the root of this very tree.
    for (const Node* n = this; n; n = n->_parent)
        if (n == child) {
            log("Node: addChild would make a node its own ancestor (tag %d)", child->_tag);
            return false;
        }
    return true;
}

void Node::insertChild(Node* child, int localZOrder) {
    if (!canAdopt(child)) return;
    // This is the parent's reference, given back in detachChild(), removeAllChildrenWithCleanup()
    // or the destructor.
    child->retain();
    _children.push_back(child);
    // The child is simply appended; the sort waits for the next visit, so adding many children
    // costs one sort.
    _reorderChildDirty = true;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++s_globalOrderOfArrival;
    child->_parent = this;
    // The new parent changes the child's model-view transform even if its own did not change.
    child->_transformUpdated = true;
    // Without cascading the child gets white and 255, the neutral factors, so it shows its own
    // colour and opacity.
    child->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
    child->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    // Comes last, so that onEnter() finds the child fully linked, with its order and displayed
    // colour set. Under a parent that is not running, the child waits for the parent's onEnter().
    if (_running) child->onEnter();
}

Node* Node::getChildByTag(int tag) const {
    // The invalid tag never matches, so untagged nodes cannot be found by accident. Only direct
    // children are searched, and the first match in the current list order wins.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto found = std::find(_children.begin(), _children.end(), child);
    // A node that is not a direct child is left alone, with neither callbacks nor cleanup.
    if (found == _children.end()) return;
    detachChild(child, static_cast<size_t>(found - _children.begin()), cleanup);
}

// The callbacks run while the child is still linked, so they can reach its parent; the unlinking
// follows. `index` is where the child stood before them and serves only as a first guess
// afterwards.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Callbacks may drop the parent's reference, and the child is still read after them.
    KeepAlive alive(child);
    if (child->_running) child->onExit();
    // With cleanup false, the child's actions and callbacks stay registered, paused if it was
    // running, ready for adding it again.
    if (cleanup) child->cleanup();
    // The exit callbacks may have changed the children already.
    if (child->_parent != this) return;
    // Tries the old place before searching. If the child was at index 2 and its onExit() removed
    // the sibling at 0, it now stands at 1, so the guess fails and the search finds it.
    auto at = index < _children.size() && _children[index] == child
                  ? _children.begin() + static_cast<std::ptrdiff_t>(index)
                  : std::find(_children.begin(), _children.end(), child);
    if (at == _children.end()) return;
    // Erasing keeps the others in order, so no new sort is needed.
    _children.erase(at);
    child->_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (tag == INVALID_TAG) {
        log("Node: removeChildByTag with the invalid tag -1 removes nothing");
        return;
    }
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // The list is emptied before any callback runs. A removeChild() from a callback then finds
    // nothing and cannot release twice or disturb the loop, and a child added meanwhile goes into
    // the fresh list and stays.
    children.swap(_children);
    for (Node* child : children) {
        if (child->_running) child->onExit();
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
        child->release();
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may drop the last reference, so the node must not be used after this unless
    // someone else holds it.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int localZOrder) {
    // Setting the same z again keeps the node's place among its siblings.
    if (localZOrder == _localZOrder) return;
    _localZOrder = localZOrder;
    if (_parent) {
        // A node that changes its z goes behind the siblings that already have that z.
        _orderOfArrival = ++s_globalOrderOfArrival;
        _parent->_reorderChildDirty = true;
    }
}

void Node::sortAllChildren() {
    // Cheap when nothing changed, so visit() can call it each time.
    if (!_reorderChildDirty) return;
    // Orders of arrival are unique, so this order is the stable order by z.
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        return a->_localZOrder != b->_localZOrder ? a->_localZOrder < b->_localZOrder
                                                  : a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // Null when the topmost ancestor is not a Scene, as in a detached subtree. A scene asked for
    // its own scene returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- Geometry ------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    if (position == _position) return;
    _position = position;
    markTransformDirty();
}

void Node::setPositionZ(float z) {
    if (z == _positionZ) return;
    _positionZ = z;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& position) {
    setPosition(Vec2(position.x, position.y));
    setPositionZ(position.z);
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == _anchorPoint) return;
    _anchorPoint = anchor;
    // The anchor is a fraction of the content size, cached in points: (0.5, 0.5) of 200 x 100
    // gives (100, 50). setContentSize() must recompute it for the same reason.
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return _anchorPointInPoints;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == _ignoreAnchorPointForPosition) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (size == _contentSize) return;
    _contentSize = size;
    _anchorPointInPoints =
        Vec2(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    // Kept until the next visit, where processParentFlags() reports it to draw() and to the
    // children.
    _contentSizeDirty = true;
    markTransformDirty();
}

// The box in the parent's space, upright around the four transformed corners: a 100 x 50 node
// turned by 90 degrees gives 50 x 100. Children that stick out are not counted.
Rect Node::getBoundingBox() const {
    const Mat4& t = getNodeToParentTransform();
    const Vec2 corners[4] = {{0, 0},
                             {_contentSize.width, 0},
                             {0, _contentSize.height},
                             {_contentSize.width, _contentSize.height}};
    // Both limits start from a real corner; starting from zero would pull the parent's origin into
    // the box.
    Vec2 lo = t.transformPoint(corners[0]), hi = lo;
    for (const Vec2& corner : corners) {
        Vec2 p = t.transformPoint(corner);
        lo = Vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    return Rect(lo, Size(hi.x - lo.x, hi.y - lo.y));
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}

// Leaves the z scale as it was, unlike the overload with one argument.
void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ) {
    _scaleZ = scaleZ;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    // Rotations about x and y set through setRotation3D() stay in force.
    _rotationZ = degrees;
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& degrees) {
    _rotationX = degrees.x;
    _rotationY = degrees.y;
    _rotationZ = degrees.z;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
    markTransformDirty();
}

// --- Colour and opacity --------------------------------------------------------------------

void Node::setColor(const Color3B& color) {
    // The node's own colour is stored apart from the displayed one, so a parent's tint can change
    // repeatedly without rounding losses adding up.
    _realColor = color;
    bool inherit = _parent && _parent->_cascadeColorEnabled;
    updateDisplayedColor(inherit ? _parent->_displayedColor : Color3B::WHITE);
}

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    bool inherit = _parent && _parent->_cascadeOpacityEnabled;
    updateDisplayedOpacity(inherit ? _parent->_displayedOpacity : 255);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(scaleChannel(_realColor.r, parentColor.r),
                              scaleChannel(_realColor.g, parentColor.g),
                              scaleChannel(_realColor.b, parentColor.b));
    // Subclasses' vertex colours, if any, can follow here, since the displayed colour is already
    // final.
    updateColor();
    if (_cascadeColorEnabled)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Factors multiply down the tree: opacity 128 under a parent displayed at 128 shows as 128 *
    // 128 / 255 = 64.
    _displayedOpacity = scaleChannel(_realOpacity, parentOpacity);
    updateColor();
    if (_cascadeOpacityEnabled)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (enabled == _cascadeColorEnabled) return;
    _cascadeColorEnabled = enabled;
    // Switching off hands the children white, so they return to their own colours at once. The
    // node's own displayed colour does not change.
    for (Node* child : _children)
        child->updateDisplayedColor(enabled ? _displayedColor : Color3B::WHITE);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == _cascadeOpacityEnabled) return;
    _cascadeOpacityEnabled = enabled;
    for (Node* child : _children) child->updateDisplayedOpacity(enabled ? _displayedOpacity : 255);
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    _cameraMask = mask;
    if (applyChildren)
        for (Node* child : _children) child->setCameraMask(mask, true);
}

// --- Transforms ----------------------------------------------------------------------------

// Local space -> parent space: move the anchor to the origin, scale, skew, rotate (x, y, then
// z; positive degrees turn clockwise looking down each axis), then move to the position.
Mat4 Node::computeNodeToParentTransform() const {
    const Vec2& anchor = _anchorPointInPoints;
    Vec2 position = _position;
    // Cancels the shift by the anchor below: an unscaled, unrotated node then has its bottom-left
    // corner at its position, yet still turns and scales about its anchor.
    if (_ignoreAnchorPointForPosition) position += anchor;
    const float kx = std::tan(_skewX * kRadiansPerDegree);
    const float ky = std::tan(_skewY * kRadiansPerDegree);

    // The common case avoids the chain of matrix products. It must give the same result as the
    // general path below, so change both together.
    if (_rotationX == 0 && _rotationY == 0) {
        // Plain 2D: the linear part is rotation * skew * scale, built column by column.
        const float r = -_rotationZ * kRadiansPerDegree;
        const float c = std::cos(r), s = std::sin(r);
        const float ax = _scaleX, ay = ky * _scaleX;  // image of the x axis before rotation
        const float bx = kx * _scaleY, by = _scaleY;  // image of the y axis before rotation
        Mat4 t;
        // Elements 0 and 1 are the image of the x axis, 4 and 5 that of the y axis. For 90 degrees
        // without skew or scaling, c = 0 and s = -1, so x maps to (0, -1) and y to (1, 0), a
        // clockwise turn.
        t.m[0] = c * ax - s * ay;
        t.m[1] = s * ax + c * ay;
        t.m[4] = c * bx - s * by;
        t.m[5] = s * bx + c * by;
        t.m[10] = _scaleZ;
        // Chosen so that the anchor lands on the position. With the 90 degree turn, anchor (100,
        // 50) and position (300, 200), the shift is (300 - 50, 200 + 100) = (250, 300), which
        // takes the anchor back to (300, 200).
        t.m[12] = position.x - (t.m[0] * anchor.x + t.m[4] * anchor.y);
        t.m[13] = position.y - (t.m[1] * anchor.x + t.m[5] * anchor.y);
        t.m[14] = _positionZ;
        return t;
    }
    Mat4 skew;
    skew.m[1] = ky;
    skew.m[4] = kx;
    Mat4 linear = Mat4::rotationZ(-_rotationZ * kRadiansPerDegree) *
                  Mat4::rotationY(-_rotationY * kRadiansPerDegree) *
                  Mat4::rotationX(-_rotationX * kRadiansPerDegree) * skew *
                  Mat4::scale(_scaleX, _scaleY, _scaleZ);
    // The rightmost factor acts first. The anchor has no z part, so rotations about x and y pivot
    // in the node's own z = 0 plane.
    return Mat4::translation(position.x, position.y, _positionZ) * linear *
           Mat4::translation(-anchor.x, -anchor.y, 0);
}

const Mat4& Node::getNodeToParentTransform() const {
    // Computed on first request after a change, even from const callers. The returned reference
    // points into the node, so its contents change with a later recomputation.
    if (_transformDirty) {
        _transform = computeNodeToParentTransform();
        _transformDirty = false;
    }
    return _transform;
}

Mat4 Node::getParentToNodeTransform() const {
    return getNodeToParentTransform().getInversed();
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, from the parent up to the root. Local transforms
    // are brought up to date on the way, so the result is right between visits, when
    // _modelViewTransform may be out of date.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().getInversed();
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    // Walks the ancestors and inverts a matrix on each call; for many points, take
    // getWorldToNodeTransform() once.
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // Points are relative to the anchor: with the anchor at (100, 50), the point (10, 0) means
    // (110, 50) in local space.
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

// --- Running scene -------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added by a callback enters at once through
    // insertChild(). The _running test below then keeps it from entering twice, and the parent
    // test skips children removed meanwhile.
    _running = true;
    resume();
    ChildrenSnapshot children(_children);
    for (Node* child : children.get())
        if (child->_parent == this && !child->_running) child->onEnter();
}

void Node::onExit() {
    pause();
    _running = false;
    ChildrenSnapshot children(_children);
    for (Node* child : children.get())
        if (child->_parent == this && child->_running) child->onExit();
}

void Node::cleanup() {
    // Stops actions and callbacks for the whole subtree, running or not. Event listeners are not
    // removed here but in the destructor.
    stopAllActions();
    unscheduleAllCallbacks();
    ChildrenSnapshot children(_children);
    for (Node* child : children.get()) child->cleanup();
}

// --- Actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that is not running is added paused; resume() in onEnter() starts
    // it.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (action) _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    _actionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return _actionManager->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

// --- Scheduling ----------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The node may remove itself (dropping its last reference) inside its own update.
    _scheduler->scheduleUpdate(this, priority, !_running, [this](float dt) {
        KeepAlive alive(this);
        update(dt);
    });
}

void Node::unscheduleUpdate() {
    _scheduler->unscheduleUpdate(this);
}

void Node::update(float dt) {}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval,
                    const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    if (!callback) return;
    _scheduler->schedule(
        [this, callback](float dt) {
            // The callback may remove this node from its parent, so the node is held until the
            // call returns.
            KeepAlive alive(this);
            callback(dt);
        },
        this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay,
                        const std::string& key) {
    // A repeat count of 0 means a single call, made after the delay.
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    _scheduler->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return _scheduler->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    _scheduler->unscheduleAllForTarget(this);
}

void Node::pause() {
    // Covers this node only and leaves _running alone; onEnter() and onExit() carry the change to
    // the children themselves.
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

// --- Drawing -------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Skips the whole subtree. The node's own dirty flags stay set until a visit that gets past
    // this line.
    if (!_visible) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    // The stack lets nodes that draw themselves read the current model-view.
    if (renderer) {
        renderer->pushMatrix();
        renderer->loadMatrix(_modelViewTransform);
    }
    // Must come before the loops, which rely on the negative z orders standing first.
    sortAllChildren();
    size_t i = 0;
    if (!_drawAfterChildren) {
        // Children with negative z are visited before the node draws, the rest after: for z orders
        // -1, 0 and 2, the node comes between -1 and 0. The renderer keeps this order among
        // commands of equal global order.
        for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
            _children[i]->visit(renderer, _modelViewTransform, flags);
        // The camera test withholds only the node's own drawing; its children are still visited.
        if (isVisitableByVisitingCamera()) draw(renderer, _modelViewTransform, flags);
    }
    // When the node draws after its children, i is still 0 and this loop visits them all.
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, _modelViewTransform, flags);
    if (_drawAfterChildren && isVisitableByVisitingCamera())
        draw(renderer, _modelViewTransform, flags);
    if (renderer) renderer->popMatrix();
}

void Node::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    uint32_t flags = parentFlags;
    // _transformDirty would not do here: getNodeToParentTransform() clears it whenever someone
    // asks for the matrix between visits, and the move would go unnoticed.
    if (_transformUpdated) flags |= FLAGS_TRANSFORM_DIRTY;
    if (_contentSizeDirty) flags |= FLAGS_CONTENT_SIZE_DIRTY;
    // A parent's flags count as well, so a moved ancestor refreshes the whole subtree below it,
    // while unmoved branches keep their cached model-view.
    if (flags & FLAGS_DIRTY_MASK)
        _modelViewTransform = parentTransform * getNodeToParentTransform();
    _transformUpdated = false;
    _contentSizeDirty = false;
    // The combined flags go to draw() and on to the children, which is how a change travels down.
    return flags;
}

}  // namespace engine

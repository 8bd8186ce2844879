// The scene-graph node: a tree of children ordered by local z and order of arrival, with a
// transform (position, anchor, scale, rotation, skew), colour and opacity that may cascade,
// actions, schedules and the visit/draw hooks of the renderer.
// Space: origin bottom-left, y up; rotation in degrees, positive clockwise on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// Flags passed down the traversal.
enum : uint32_t {
    FLAGS_TRANSFORM_DIRTY = 1u << 0,
    FLAGS_CONTENT_SIZE_DIRTY = 1u << 1,
    FLAGS_DIRTY_MASK = FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY,
};

class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    // Initialisation; subclasses chain to it. Returns false on failure.
    virtual bool init();
    ~Node() override;

    // --- Hierarchy -------------------------------------------------------------------------
    // addChild retains the child; a child already in a tree is refused (logged).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return _parent; }
    // Children in drawing order once sorted (ascending local z, then order of arrival).
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    // The first child with the tag; null for INVALID_TAG.
    Node* getChildByTag(int tag) const;
    // The same, cast to a node type (null when the child is of another type).
    template <typename T>
    T getChildByTag(int tag) const {
        return dynamic_cast<T>(getChildByTag(tag));
    }
    Node* getChildByName(const std::string& name) const;
    // With cleanup the child's actions and schedules stop (recursively) before it is released.
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void setLocalZOrder(int localZOrder);
    // The same for a child of this node.
    void reorderChild(Node* child, int localZOrder) {
        if (child && child->_parent == this) child->setLocalZOrder(localZOrder);
    }
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float globalZOrder) { _globalZOrder = globalZOrder; }
    float getGlobalZOrder() const { return _globalZOrder; }
    unsigned int getOrderOfArrival() const { return _orderOfArrival; }
    // Stable sort of the children by (local z, order of arrival); the traversal calls it.
    virtual void sortAllChildren();
    virtual void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    virtual void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    // --- Geometry --------------------------------------------------------------------------
    // Position of the anchor point in the parent's space.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    virtual void setPositionZ(float z);
    float getPositionZ() const { return _positionZ; }
    virtual void setPosition3D(const Vec3& position);
    Vec3 getPosition3D() const { return {_position.x, _position.y, _positionZ}; }

    // Normalised over the content size.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the anchor does not move the node (layers and scenes by default).
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    // The content rectangle in the parent's space (axis-aligned bounds of the transformed box).
    Rect getBoundingBox() const;

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    virtual void setScaleZ(float scaleZ);
    // getScale() is the x scale when both agree (the engine's convention).
    virtual float getScale() const { return _scaleX; }
    virtual float getScaleX() const { return _scaleX; }
    virtual float getScaleY() const { return _scaleY; }
    virtual float getScaleZ() const { return _scaleZ; }

    // Degrees, positive clockwise on screen.
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return _rotationZ; }
    // Rotation about x, y, z in degrees (the 3D rotate actions); z is the 2D rotation.
    virtual void setRotation3D(const Vec3& degrees);
    virtual Vec3 getRotation3D() const { return {_rotationX, _rotationY, _rotationZ}; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    virtual void setVisible(bool visible) { _visible = visible; }
    virtual bool isVisible() const { return _visible; }

    // --- Colour and opacity ----------------------------------------------------------------
    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    // Recompute the displayed colour/opacity from the parent's displayed ones and pass them on.
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    // Whether opacity is premultiplied into the vertex colour (sprites of premultiplied textures).
    virtual void setOpacityModifyRGB(bool value) { (void)value; }
    virtual bool isOpacityModifyRGB() const { return false; }
    // Cameras draw the nodes whose mask shares a bit with theirs; the default camera sees 1.
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return _cameraMask; }

    // --- Transforms ------------------------------------------------------------------------
    virtual const Mat4& getNodeToParentTransform() const;
    Mat4 getParentToNodeTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    // Node space has its origin at the bottom-left of the content box.
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;

    // --- Running scene ---------------------------------------------------------------------
    // Called when the node (or an ancestor) joins the running scene: resumes its actions and
    // schedules, then enters the children. onExit pauses them and exits the children.
    virtual void onEnter();
    virtual void onExit();
    // Overridable running-state query. The engine itself never calls it: it reads
    // isInRunningScene(), because subclasses may give isRunning() another meaning.
    virtual bool isRunning() const { return _running; }
    bool isInRunningScene() const { return _running; }
    // Stops actions and schedules of this node and all its children.
    virtual void cleanup();

    // --- Actions ---------------------------------------------------------------------------
    // The action manager retains the action; returns it for convenience.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Scheduling ------------------------------------------------------------------------
    // Per-frame update(dt) at the given priority (lower runs first; scheduling again replaces it).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Keyed callbacks: interval 0 means every frame; repeat counts extra runs after the first
    // (UINT32_MAX = forever); delay before the first run.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval,
                  const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay,
                      const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses or resumes this node's actions, schedules and event listeners.
    void pause();
    void resume();

    // --- Drawing ---------------------------------------------------------------------------
    // Visits the children in order: negative local z first, then this node's draw(), then
    // the rest, with this node's model-view transform; invisible nodes are skipped whole.
    // A node that draws after its children draws once every child is visited, whatever their z.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // Off by default. On for nodes whose own drawing goes on top of all their children (an
    // emitter above the child emitters that its particles carry).
    void setDrawAfterChildren(bool after) { _drawAfterChildren = after; }
    bool isDrawAfterChildren() const { return _drawAfterChildren; }
    // Emits this node's render commands; nothing for a plain node.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // Whether the camera being drawn sees this node (its mask shares a bit with the camera's).
    bool isVisitableByVisitingCamera() const { return (_cameraMask & s_visitingCameraFlag) != 0; }
    // The mask bit of the camera being drawn; 1, the default camera, unless a renderer sets it.
    static void setVisitingCameraFlag(unsigned short flag) { s_visitingCameraFlag = flag; }
    // Computes the model-view transform for this frame from the parent's and updates the flags.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }

    // The services this node uses (the director's by default).
    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

  protected:
    Node();
    // Whether `child` may be added here (not null, no parent, not an ancestor); logs why not.
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
    // Called when the displayed colour or opacity changed (renderers refresh vertex colours).
    virtual void updateColor() {}
    // Marks the local transform for recomputation.
    void markTransformDirty() {
        _transformDirty = true;
        _transformUpdated = true;
    }
    Mat4 computeNodeToParentTransform() const;

    static unsigned int s_globalOrderOfArrival;
    static unsigned short s_visitingCameraFlag;

    // First, beside the object's virtual table: moving a node (what actions do to many nodes
    // every frame) reads and writes these and the table alone, one cache line.
    Vec2 _position;
    float _positionZ = 0;
    mutable bool _transformDirty = true;
    bool _transformUpdated = true;

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    bool _reorderChildDirty = false;
    int _localZOrder = 0;
    float _globalZOrder = 0;
    unsigned int _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;

    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    bool _ignoreAnchorPointForPosition = false;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1, _scaleZ = 1;
    float _rotationX = 0, _rotationY = 0, _rotationZ = 0;
    float _skewX = 0, _skewY = 0;
    bool _visible = true;
    bool _drawAfterChildren = false;

    mutable Mat4 _transform;
    bool _contentSizeDirty = true;
    Mat4 _modelViewTransform;

    Color3B _realColor, _displayedColor;
    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;
    unsigned short _cameraMask = 1;

    bool _running = false;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
};

}  // namespace engine

/*
 * Moves a node along a line or a cubic curve by setting its position from the normalised time t.
 * startWithTarget records where the node stands and must run before update. The By actions also
 * remember where they last put the node, and shift their start by whatever the node has moved
 * since then. BezierTo reuses this by turning its absolute points into offsets at the start, while
 * MoveTo interpolates between two fixed points.
 */
#include "engine/actions/MoveActions.h"

#include "engine/actions/ActionMath.h"
#include "engine/scene/Node.h"

namespace engine {

using action_math::lerp;

// --- MoveBy ---------------------------------------------------------------------------------

MoveBy::MoveBy(float duration, const Vec3& delta, bool is3D) : _delta(delta), _is3D(is3D) {
    initWithDuration(duration);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, Vec3(delta.x, delta.y, 0), false));
}

MoveBy* MoveBy::create(float duration, const Vec3& delta) {
    return autoreleased(new MoveBy(duration, delta, true));
}

Vec3 MoveBy::currentPosition() const {
    return _is3D ? _target->getPosition3D()
                 : Vec3(_target->getPositionX(), _target->getPositionY(), 0);
}

void MoveBy::setPosition(const Vec3& position) {
    if (_is3D) {
        _target->setPosition3D(position);
    } else {
        _target->setPosition(Vec2(position.x, position.y));
    }
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // With both equal, the first update finds no outside movement to add.
    _start = _previous = currentPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    if (!_is3D) {
        // The x and y of the 3D form below, without its z, which stays 0 in 2D.
        const Vec2& now = _target->getPosition();
        // Any difference between now and _previous was made by something else and moves the start.
        // With a delta of 100 and a start of 0, t = 0.5 puts x at 50; if the node is then pushed
        // to 60, the start becomes 10 and t = 0.6 gives 70.
        _start.x = _start.x + (now.x - _previous.x);
        _start.y = _start.y + (now.y - _previous.y);
        const Vec2 position(_start.x + _delta.x * t, _start.y + _delta.y * t);
        _target->setPosition(position);
        _previous.x = position.x;
        _previous.y = position.y;
        return;
    }
    _start = _start + (currentPosition() - _previous);
    Vec3 position = _start + _delta * t;
    setPosition(position);
    // Must hold the position just set, or the next update would take this action's own step for an
    // outside change.
    _previous = position;
}

MoveBy* MoveBy::clone() const {
    // Copies the settings but not _start or _previous, which startWithTarget fills in.
    return autoreleased(new MoveBy(_duration, _delta, _is3D));
}

MoveBy* MoveBy::reverse() const {
    return autoreleased(new MoveBy(_duration, _delta * -1, _is3D));
}

// --- MoveTo ---------------------------------------------------------------------------------

MoveTo::MoveTo(float duration, const Vec3& end, bool is3D) : _end(end), _is3D(is3D) {
    initWithDuration(duration);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, Vec3(position.x, position.y, 0), false));
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
    return autoreleased(new MoveTo(duration, position, true));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition3D();
}

void MoveTo::update(float t) {
    if (!_target) return;
    // Computed from fixed ends on each update, so a position set by others in between is
    // overwritten.
    Vec3 p = lerp(_start, _end, t);
    if (_is3D) {
        _target->setPosition3D(p);
    } else {
        _target->setPosition(Vec2(p.x, p.y));
    }
}

MoveTo* MoveTo::clone() const {
    return autoreleased(new MoveTo(_duration, _end, _is3D));
}

// --- BezierBy -------------------------------------------------------------------------------

BezierBy::BezierBy(float duration, const BezierConfig& config) : _config(config), _curve(config) {
    initWithDuration(duration);
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierBy(duration, config));
}

Vec2 BezierBy::pointAt(const BezierConfig& c, float t) {
    // Bernstein weights of the cubic; the start point's term, u cubed, is left out because the
    // start is the origin. At t = 0.5 the weights are 0.375, 0.375 and 0.125; at t = 1 they are 0,
    // 0 and 1, which gives endPosition itself.
    float u = 1 - t;
    float w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return c.controlPoint1 * w1 + c.controlPoint2 * w2 + c.endPosition * w3;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
    // Set anew on each start; BezierTo replaces these points with offsets right after this call.
    _curve = _config;
}

void BezierBy::update(float t) {
    if (!_target) return;
    _start += _target->getPosition() - _previous;
    Vec2 position = _start + pointAt(_curve, t);
    _target->setPosition(position);
    _previous = position;
}

BezierBy* BezierBy::clone() const {
    return autoreleased(new BezierBy(_duration, _config));
}

BezierBy* BezierBy::reverse() const {
    // The same curve walked from its end back to its start, relative to the end.
    BezierConfig r;
    // The control points swap places. On one axis, points 1 and 3 with end 4 become -1 and -3 with
    // end -4; seen from 4 that is 3, 1 and 0.
    r.controlPoint1 = _config.controlPoint2 - _config.endPosition;
    r.controlPoint2 = _config.controlPoint1 - _config.endPosition;
    r.endPosition = -_config.endPosition;
    return autoreleased(new BezierBy(_duration, r));
}

// --- BezierTo -------------------------------------------------------------------------------

BezierTo::BezierTo(float duration, const BezierConfig& config) : BezierBy(duration, config) {}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierTo(duration, config));
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Needs the _start that the base call has just recorded. From a start of 100, an end of 300
    // becomes an offset of 200, which the inherited update adds back to _start. _config stays
    // absolute, so clones and later starts work from the points as given.
    _curve.controlPoint1 = _config.controlPoint1 - _start;
    _curve.controlPoint2 = _config.controlPoint2 - _start;
    _curve.endPosition = _config.endPosition - _start;
}

BezierTo* BezierTo::clone() const {
    return autoreleased(new BezierTo(_duration, _config));
}

}  // namespace engine

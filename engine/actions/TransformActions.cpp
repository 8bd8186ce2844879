/*
 * Animates scale, rotation and skew by recording the node's values in startWithTarget and setting
 * new ones from t in update. Values are computed from the recorded start rather than from the
 * node's current state, so steps do not accumulate error, and changes made by others to the same
 * properties are overwritten. ScaleBy and SkewBy inherit the update of their To forms and just
 * work out the end value at the start, while RotateBy adds its delta itself so that turns beyond
 * 180 degrees survive.
 */
#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/actions/ActionMath.h"
#include "engine/scene/Node.h"

namespace engine {

using action_math::lerp;

namespace {

Vec3 scaleOf(const Node* node) {
    return {node->getScaleX(), node->getScaleY(), node->getScaleZ()};
}

// The signed turn from `from` to `to` the short way round, in [-180, 180].
float shortTurn(float from, float to) {
    // fmod keeps the sign of the difference, so the result lies between -360 and 360 and may need
    // correcting either way. From 350 to 10 the difference is -340, which becomes 20; from 10 to
    // 350 it is 340, which becomes -20. A half turn keeps its sign.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return turn;
}

}  // namespace

// --- ScaleTo / ScaleBy ----------------------------------------------------------------------

ScaleTo::ScaleTo(float duration, const Vec3& scale, bool is3D) : _end(scale), _is3D(is3D) {
    initWithDuration(duration);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    // The z of 1 is a filler: update leaves scale z alone in the 2D form.
    return autoreleased(new ScaleTo(duration, Vec3(scale, scale, 1), false));
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, Vec3(scaleX, scaleY, 1), false));
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY, float scaleZ) {
    return autoreleased(new ScaleTo(duration, Vec3(scaleX, scaleY, scaleZ), true));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = scaleOf(target);
}

void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScaleX(lerp(_start.x, _end.x, t));
    _target->setScaleY(lerp(_start.y, _end.y, t));
    if (_is3D) _target->setScaleZ(lerp(_start.z, _end.z, t));
}

ScaleTo* ScaleTo::clone() const {
    return autoreleased(new ScaleTo(_duration, _end, _is3D));
}

// The base class first holds the factors as its end; startWithTarget replaces them with the real
// end before update needs it.
ScaleBy::ScaleBy(float duration, const Vec3& factors, bool is3D)
    : ScaleTo(duration, factors, is3D), _factors(factors) {}

ScaleBy* ScaleBy::create(float duration, float scale) {
    // Here the z of 1 matters to reverse, which checks and inverts all three factors even in 2D.
    return autoreleased(new ScaleBy(duration, Vec3(scale, scale, 1), false));
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, Vec3(scaleX, scaleY, 1), false));
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY, float scaleZ) {
    return autoreleased(new ScaleBy(duration, Vec3(scaleX, scaleY, scaleZ), true));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base call must come first, as it reads the current scale. A node at scale 2 with factor
    // 3 ends at 6, and starting again from there leads to 18.
    _end = {_start.x * _factors.x, _start.y * _factors.y, _start.z * _factors.z};
}

ScaleBy* ScaleBy::clone() const {
    // Passes the factors and not _end, which after a start holds the product for one particular
    // node.
    return autoreleased(new ScaleBy(_duration, _factors, _is3D));
}

ScaleBy* ScaleBy::reverse() const {
    // Division by zero has no usable inverse, so callers must be ready for null. Factors of 2 and
    // 4 give 0.5 and 0.25.
    if (_factors.x == 0 || _factors.y == 0 || _factors.z == 0) return nullptr;
    Vec3 inverse(1 / _factors.x, 1 / _factors.y, 1 / _factors.z);
    return autoreleased(new ScaleBy(_duration, inverse, _is3D));
}

// --- RotateTo / RotateBy --------------------------------------------------------------------

RotateTo::RotateTo(float duration, const Vec3& degrees, bool is3D) : _end(degrees), _is3D(is3D) {
    initWithDuration(duration);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, Vec3(0, 0, degrees), false));
}

RotateTo* RotateTo::create(float duration, const Vec3& degrees) {
    return autoreleased(new RotateTo(duration, degrees, true));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Start from the angle that equals the current one modulo 360 and lies at most 180
    // degrees before the end, so the turn is the short one and the end is exact.
    Vec3 now = target->getRotation3D();
    // With the node at 350 and an end of 10, the start becomes -10, the same direction as 350, and
    // the turn runs 20 degrees up to 10. With the node at 10 and an end of 350 it becomes 370 and
    // runs down.
    _start = {_end.x - shortTurn(now.x, _end.x), _end.y - shortTurn(now.y, _end.y),
              _end.z - shortTurn(now.z, _end.z)};
}

void RotateTo::update(float t) {
    if (!_target) return;
    if (_is3D) {
        _target->setRotation3D(lerp(_start, _end, t));
    } else {
        // A single angle is kept in z, so the 2D form uses that component alone.
        _target->setRotation(lerp(_start.z, _end.z, t));
    }
}

RotateTo* RotateTo::clone() const {
    return autoreleased(new RotateTo(_duration, _end, _is3D));
}

RotateBy::RotateBy(float duration, const Vec3& degrees, bool is3D) : _delta(degrees), _is3D(is3D) {
    initWithDuration(duration);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, Vec3(0, 0, degrees), false));
}

RotateBy* RotateBy::create(float duration, const Vec3& degrees) {
    return autoreleased(new RotateBy(duration, degrees, true));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is taken as it is, with no short-way adjustment: a delta of 720 makes two full
    // turns.
    _start = target->getRotation3D();
}

void RotateBy::update(float t) {
    if (!_target) return;
    if (_is3D) {
        _target->setRotation3D(_start + _delta * t);
    } else {
        _target->setRotation(_start.z + _delta.z * t);
    }
}

RotateBy* RotateBy::clone() const {
    return autoreleased(new RotateBy(_duration, _delta, _is3D));
}

RotateBy* RotateBy::reverse() const {
    // Negating the delta undoes the turn from wherever the node then stands.
    return autoreleased(new RotateBy(_duration, _delta * -1, _is3D));
}

// --- SkewTo / SkewBy ------------------------------------------------------------------------

SkewTo::SkewTo(float duration, const Vec2& skew) : _end(skew) {
    initWithDuration(duration);
}

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return autoreleased(new SkewTo(duration, Vec2(skewX, skewY)));
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = {target->getSkewX(), target->getSkewY()};
}

void SkewTo::update(float t) {
    if (!_target) return;
    _target->setSkewX(lerp(_start.x, _end.x, t));
    _target->setSkewY(lerp(_start.y, _end.y, t));
}

SkewTo* SkewTo::clone() const {
    // For a plain SkewTo, _end never changes after construction, so it can be copied even after a
    // start.
    return autoreleased(new SkewTo(_duration, _end));
}

SkewBy::SkewBy(float duration, const Vec2& delta) : SkewTo(duration, delta), _delta(delta) {}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return autoreleased(new SkewBy(duration, Vec2(deltaX, deltaY)));
}

void SkewBy::startWithTarget(Node* target) {
    SkewTo::startWithTarget(target);
    // Overwrites the delta that the constructor stored as the end. A skew of 10 with a delta of 5
    // ends at 15.
    _end = _start + _delta;
}

SkewBy* SkewBy::clone() const {
    // Copies _delta because _end becomes an absolute angle once the action has started.
    return autoreleased(new SkewBy(_duration, _delta));
}

SkewBy* SkewBy::reverse() const {
    return autoreleased(new SkewBy(_duration, -_delta));
}

}  // namespace engine

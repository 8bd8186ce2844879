/*
 * Runs one tween's life: step() adds up time, waits out the delay, then has apply() ease the
 * progress into a value and hand it to the property and the update callback, until finish() sends
 * the last value and the completion. The completed and killed flags are final, and step() and
 * kill() do nothing once either is set.
 */
#include "ui/tween/Tweener.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace ui {

Tweener::Tweener(float start, float end, float duration)
    : _start(start), _end(end), _duration(std::max(0.f, duration)), _value(start) {}

Tweener::~Tweener() {
    engine::safeRelease(_target);
}

Tweener* Tweener::setDelay(float seconds) {
    _delay = std::max(0.f, seconds);
    return this;
}

Tweener* Tweener::setEase(EaseType ease) {
    _ease = ease;
    return this;
}

Tweener* Tweener::setTarget(engine::Ref* target) {
    if (target != _target) {
        // Retain before release, so that an object kept alive only through the old target is not
        // destroyed in between.
        engine::safeRetain(target);
        engine::safeRelease(_target);
        _target = target;
    }
    return this;
}

Tweener* Tweener::setTarget(engine::Ref* target, std::function<void(float)> property) {
    setTarget(target);
    _property = std::move(property);
    return this;
}

Tweener* Tweener::onUpdate(Callback callback) {
    _onUpdate = std::move(callback);
    return this;
}

Tweener* Tweener::onComplete(Callback callback) {
    _onComplete = std::move(callback);
    return this;
}

bool Tweener::targetGone() const {
    return _target && _target->getReferenceCount() <= 1;
}

void Tweener::apply(float progress) {
    _value = _start + (_end - _start) * ease(_ease, progress);
    if (_property) _property(_value);
    if (_onUpdate) _onUpdate(this);
}

void Tweener::finish() {
    // Set before any callback runs, so a kill() from inside one returns at once instead of
    // finishing twice.
    _completed = true;
    _elapsed = _duration;
    apply(1);
    // The callback may start other tweens or tear down the scene; it runs last.
    if (_onComplete) {
        Callback done = std::move(_onComplete);
        done(this);
    }
}

void Tweener::kill(bool complete) {
    if (_completed || _killed) return;
    if (complete) finish();
    _killed = true;
}

bool Tweener::step(float dt) {
    if (_completed || _killed) return false;
    if (targetGone()) {
        _killed = true;
        return false;
    }
    _time += dt;
    if (_time < _delay) return true;
    _elapsed = _time - _delay;
    // A duration of 0 always ends here, so the division below never sees it. With delay 0.5 and
    // duration 2, a _time of 1.5 gives _elapsed 1 and progress 0.5.
    if (_elapsed >= _duration) {
        finish();
        return false;
    }
    apply(_elapsed / _duration);
    return true;
}

}  // namespace ui

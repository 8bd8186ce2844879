// One running tween: a value going from a start to an end over a duration (after an optional
// delay), with update and completion callbacks. Optionally bound to a target (any engine
// object: a UI object or a node): the tween keeps it alive while it runs and is dropped, its
// callbacks unsent, once nothing but the tween holds the target any more.
#pragma once

#include <functional>

#include "ui/tween/Ease.h"

namespace engine {
class Ref;
}

namespace ui {

class Object;

// Properties of a UI object that a tween can drive.
enum class TweenProperty { X, Y, Alpha, Scale, Rotation, Value };

class Tweener {
  public:
    using Callback = std::function<void(Tweener*)>;

    Tweener(float start, float end, float duration);
    ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // Builders, for chaining right after Tween::to(...).
    Tweener* setDelay(float seconds);
    Tweener* setEase(EaseType ease);
    Tweener* setTarget(engine::Ref* target);
    // Writes the current value into the target's property on every step.
    Tweener* setTarget(engine::Ref* target, std::function<void(float)> property);
    // Drives a property of a UI object (Value: the value of a progress bar; on other kinds
    // it drives nothing, but the tween still runs and completes).
    Tweener* setTarget(Object* target, TweenProperty property);
    Tweener* onUpdate(Callback callback);
    Tweener* onComplete(Callback callback);

    float getStartValue() const { return _start; }
    float getEndValue() const { return _end; }
    float getDuration() const { return _duration; }
    float getDelay() const { return _delay; }
    // The current value and the time run so far (delay excluded).
    float getValue() const { return _value; }
    float getElapsed() const { return _elapsed; }
    engine::Ref* getTarget() const { return _target; }
    bool isCompleted() const { return _completed; }
    bool isKilled() const { return _killed; }

    // Stops the tween; with `complete` it first jumps to the end and sends its completion.
    void kill(bool complete = false);

    // Advances by dt seconds. Returns false once the tween is finished or killed.
    bool step(float dt);
    // Whether the target has gone: nothing but this tween holds it any more.
    bool targetGone() const;

  private:
    void apply(float progress);
    void finish();

    float _start, _end, _duration;
    float _delay = 0;
    EaseType _ease = DEFAULT_EASE;
    float _value;
    float _time = 0;     // including the delay
    float _elapsed = 0;  // after the delay
    bool _completed = false, _killed = false;
    engine::Ref* _target = nullptr;
    std::function<void(float)> _property;
    Callback _onUpdate, _onComplete;
};

}  // namespace ui

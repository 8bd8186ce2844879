// Actions change a node over time. An action is started on a target, stepped once per frame
// by the action manager with the frame's dt, and removed when done.
// Timing: an action started during frame k takes its first step in frame k + 1 with no time
// counted (elapsed 0), then adds each frame's dt, and finishes in the first step whose
// elapsed reaches its duration; an instant action runs in its first step.
#pragma once

#include <algorithm>
#include <cstddef>

#include "engine/base/Ref.h"
#include "engine/base/SmallObjectPool.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    // Actions live in the small-object pool: a frame steps many of them, made together.
    static void* operator new(size_t size) { return allocateSmallObject(size); }
    static void operator delete(void* block, size_t size) { deallocateSmallObject(block, size); }

    // Called by the action manager before the first step.
    virtual void startWithTarget(Node* target);
    // Called when the action is removed before or after finishing.
    virtual void stop();
    virtual bool isDone() const;
    // Advances by dt seconds of frame time.
    virtual void step(float dt);
    // Applies the action at normalised time t in [0, 1].
    virtual void update(float t);
    // A fresh copy that can run on another target (autoreleased).
    virtual Action* clone() const = 0;
    // The reverse action where one exists (autoreleased), else null.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

  protected:
    Action() = default;

    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a duration (0 for instant actions).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

  protected:
    float _duration = 0;
};

// A timed action: the first step counts no time, later steps add dt, and the step whose
// elapsed time reaches the duration applies update(1) and finishes. Elapsed time is summed in
// double and compared with a tolerance of a microsecond per second of duration, so n frames
// of dt always finish an action of n * dt whatever the rounding of dt.
// Every timed action keeps this clock (step and isDone are final; subclasses give update(t)),
// so the composites that hold timed actions step them without a virtual call.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) final {
        if (!_firstStep) {
            _elapsed += std::max(0.0f, dt);
        } else {
            _firstStep = false;
            _elapsed = 0;
        }
        _done = reached(_elapsed, _duration, _duration);
        float t = 1;
        if (!_done) t = static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0));
        update(t);
    }
    bool isDone() const final { return _done; }
    // Seconds counted since the first step.
    float getElapsed() const { return static_cast<float>(_elapsed); }

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    // Whether `time` (seconds) has reached `end` within the tolerance of a span of `span` seconds.
    static bool reached(double time, double end, double span) {
        return time >= end - tolerance(span);
    }
    // The tolerance of reached() for a span of `span` seconds.
    static double tolerance(double span) { return 1e-6 * (span > 1.0 ? span : 1.0); }

  protected:
    // A negative duration counts as 0.
    void initWithDuration(float duration);

    double _elapsed = 0;
    bool _firstStep = true;
    bool _done = false;
};

// An action that does its work once, in its first step (update(1)), and is then done.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

  protected:
    bool _done = false;
};

// Hands a new action to the autorelease pool; the create() functions end with it.
template <typename T>
T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

}  // namespace engine

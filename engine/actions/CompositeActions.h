// Actions made of actions: a wait, sequences, parallel spawns, counted and endless repeats,
// and a change of speed. A composite retains its parts and drives them through update(t)
// with its own clock, so a sequence moves on to its next action within the same step and a
// repeat starts its next pass within the same step. Instant parts (duration 0) run once,
// when the clock first reaches them.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Does nothing for a while.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(float t) override { (void)t; }
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }

  protected:
    explicit DelayTime(float duration) { initWithDuration(duration); }
};

// Runs its actions one after the other; the duration is their sum. Each part starts when the
// previous one ends (relative parts start from where the last one left the node). When an
// ease sends time backwards, the sequence steps back into earlier parts without restarting
// them and without running instant parts again.
class Sequence : public ActionInterval {
  public:
    // Null when any action is null (logged). An empty list gives a sequence of duration 0.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <typename... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    // The reversed parts in reverse order; null when a part has no reverse.
    Sequence* reverse() const override;

    size_t getActionCount() const { return _parts.size(); }
    FiniteTimeAction* getAction(size_t index) const { return _parts[index].action; }

  protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    // Starts a part on the sequence's target the first time it is reached in this run.
    void ensureStarted(size_t index) {
        Part& part = _parts[index];
        if (!part.started) start(part);
    }
    double startOf(size_t index) const { return _parts[index].begin; }

    // One record per part, side by side so a step touches one block of memory.
    struct Part {
        FiniteTimeAction* action;
        double begin;  // seconds from the start of the sequence: the previous part's end
        double end;
        bool started;  // startWithTarget called in this run
        bool fired;    // an instant part that ran
    };
    void start(Part& part);
    // update() in full: moves the cursor forwards or backwards over the parts `t` has passed.
    void updateAcross(float t);

    std::vector<Part, SmallObjectAllocator<Part>> _parts;
    double _tolerance = 0;  // of reached() for the sum of the parts
    size_t _cursor = 0;     // first part not yet passed
};

// Runs its actions at the same time, all started together; the duration is the longest one.
// A shorter action holds its end once it is over; instant actions run in the first step.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    template <typename... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

    size_t getActionCount() const { return _parts.size(); }
    FiniteTimeAction* getAction(size_t index) const { return _parts[index].action; }

  protected:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    struct Part {
        FiniteTimeAction* action;
        bool fired;  // an instant part that ran
    };
    std::vector<Part, SmallObjectAllocator<Part>> _parts;
};

// Runs an action `times` times back to back; each pass restarts it (relative actions
// continue from where the previous pass ended). 0 times does nothing.
// One step ends at most MAX_PASSES_PER_STEP passes: passes of no (or next to no) duration would
// otherwise all run in one frame. The passes due beyond it run in the following steps, and the
// repeat is done only when its last pass has ended (a composite that drives it by update()
// ends it at its own end, so there the passes beyond the bound are not run).
class Repeat : public ActionInterval {
  public:
    static constexpr unsigned int MAX_PASSES_PER_STEP = 4;

    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned int getTimes() const { return _times; }

  protected:
    Repeat(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    FiniteTimeAction* _inner;
    unsigned int _times;
    unsigned int _pass = 0;  // passes completed in this run
    bool _innerRunning = false;
};

// Runs a timed action over and over and is never done. Time left over at the end of a pass
// goes into the next one; an inner action of duration 0 runs once per step.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return _inner; }

  protected:
    explicit RepeatForever(ActionInterval* action);
    ~RepeatForever() override;
    // Restarts the inner action once a pass is done, within the same step.
    void startNextPass();

    ActionInterval* _inner;
};

// Runs an action with its time scaled: speed 2 plays it twice as fast.
class Speed : public Action {
  public:
    static Speed* create(Action* action, float speed);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return _inner->isDone(); }
    Speed* clone() const override;
    Speed* reverse() const override;

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    Action* getInnerAction() const { return _inner; }

  protected:
    Speed(Action* action, float speed);
    ~Speed() override;

    Action* _inner;
    float _speed;
};

}  // namespace engine

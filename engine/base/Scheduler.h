// The frame scheduler: once per frame it drains the game-thread function queue, steps the actions,
// runs the per-frame updates in priority order and fires the keyed timers.
// Targets are opaque pointers (nodes, services); a target's entries can be paused as a group.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class ActionManager;

class Scheduler {
  public:
    // Repeat count of a timer that runs until it is unscheduled.
    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The manager stepped by update() after the function queue (the director sets its own).
    void setActionManager(ActionManager* manager) { _actionManager = manager; }
    ActionManager* getActionManager() const { return _actionManager; }

    // --- Per-frame updates -----------------------------------------------------------------
    // One per target. Lower priority runs first, equal priorities in order of scheduling.
    // Scheduling a target again replaces its callback and priority (it moves behind the others
    // of that priority). Entries scheduled during a tick first run in the next tick.
    void scheduleUpdate(void* target, int priority, bool paused, std::function<void(float)> update);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // --- Keyed timers ----------------------------------------------------------------------
    // `callback` runs every `interval` seconds (0: every frame) after a first wait of `delay`,
    // 1 + `repeat` times in all (REPEAT_FOREVER: until unscheduled). Each run gets the time
    // since the previous run (or since scheduling). Scheduling an existing (target, key) again
    // replaces that timer and restarts its clock.
    void schedule(std::function<void(float)> callback, void* target, float interval,
                  unsigned int repeat, float delay, bool paused, const std::string& key);
    void schedule(std::function<void(float)> callback, void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Removes the target's update and every timer of it.
    void unscheduleAllForTarget(void* target);
    // Removes every update and timer of every target.
    void unscheduleAll();

    // A paused target's update and timers neither run nor count time.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // One tick of dt seconds: the function queue, the actions, the updates, the timers.
    // Anything may be scheduled or unscheduled from inside a callback.
    void update(float dt);

  private:
    struct UpdateEntry {
        void* target;
        int priority;
        uint64_t order;
        bool paused;
        bool removed;
        std::function<void(float)> callback;
    };
    struct TimerEntry {
        void* target;
        std::string key;
        float interval;
        unsigned int repeat;
        float delay;
        bool paused;
        bool removed;
        bool delayed;  // still waiting for the first run after `delay`
        unsigned int runs;
        double elapsed;  // double: float sums of frame times drift below round intervals
        std::function<void(float)> callback;
    };
    using TimerKey = std::pair<const void*, std::string>;

    void addUpdate(std::unique_ptr<UpdateEntry> entry);
    void addTimer(std::unique_ptr<TimerEntry> entry);
    void runUpdates(float dt);
    void runTimers(float dt);
    void tickTimer(TimerEntry& timer, float dt);
    void removeTimerEntry(TimerEntry* timer);
    void noteRemoval();
    void mergeAndSweep();
    template <typename Visit>
    void forEachTimerOf(const void* target, Visit visit);

    ActionManager* _actionManager = nullptr;
    uint64_t _nextOrder = 0;
    bool _ticking = false;

    // Ordered by (priority, order); entries are flagged on removal and swept after the tick.
    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    std::vector<std::unique_ptr<UpdateEntry>> _pendingUpdates;
    std::unordered_map<const void*, UpdateEntry*> _updateByTarget;

    // In order of scheduling; same removal rule.
    std::vector<std::unique_ptr<TimerEntry>> _timers;
    std::vector<std::unique_ptr<TimerEntry>> _pendingTimers;
    std::map<TimerKey, TimerEntry*> _timerByKey;
    bool _sweepNeeded = false;
    size_t _removedSinceSweep = 0;
};

}  // namespace engine

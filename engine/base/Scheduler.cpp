/*
 * Runs callbacks once per tick from two lists, per-frame updates and keyed timers, each with a map
 * for finding live entries. The vectors own the entries and the maps hold raw pointers, so an
 * entry must leave its map before a sweep frees it. During a tick a removal only sets a flag and
 * an addition waits in a pending list, which keeps the vectors unchanged while callbacks run.
 * mergeAndSweep then erases the flagged entries and merges the waiting ones.
 */
#include "engine/base/Scheduler.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/FunctionQueue.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// A timer due within this much of its interval fires now rather than a frame late.
constexpr double kDueTolerance = 1e-6;

}  // namespace

Scheduler::~Scheduler() = default;

// --- Per-frame updates ---------------------------------------------------------------------

void Scheduler::scheduleUpdate(void* target, int priority, bool paused,
                               std::function<void(float)> update) {
    if (!target || !update) {
        log("Scheduler: scheduleUpdate needs a target and a callback");
        return;
    }
    // Comes after the argument check, so a rejected call leaves the target's existing entry in
    // place.
    unscheduleUpdate(target);
    auto entry = std::make_unique<UpdateEntry>(
        UpdateEntry{target, priority, _nextOrder++, paused, false, std::move(update)});
    // The raw pointer stays valid after the move below: the unique_ptr changes hands, the entry
    // itself does not move.
    _updateByTarget[target] = entry.get();
    addUpdate(std::move(entry));
}

void Scheduler::addUpdate(std::unique_ptr<UpdateEntry> entry) {
    if (_ticking) {
        _pendingUpdates.push_back(std::move(entry));
        return;
    }
    // The order number breaks priority ties. With (priority, order) entries (0,1), (0,4) and (1,2)
    // present, a new (0,5) lands between (0,4) and (1,2).
    auto position = std::upper_bound(
        _updates.begin(), _updates.end(), entry,
        [](const std::unique_ptr<UpdateEntry>& a, const std::unique_ptr<UpdateEntry>& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
    _updates.insert(position, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    auto found = _updateByTarget.find(target);
    if (found == _updateByTarget.end()) return;
    UpdateEntry* entry = found->second;
    _updateByTarget.erase(found);
    entry->removed = true;
    // The callback may be the one running; inside a tick it is destroyed after the tick.
    if (!_ticking) entry->callback = nullptr;
    noteRemoval();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return _updateByTarget.count(target) != 0;
}

// --- Keyed timers --------------------------------------------------------------------------

void Scheduler::schedule(std::function<void(float)> callback, void* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    if (!target || !callback || key.empty()) {
        log("Scheduler: schedule needs a target, a callback and a key (key \"%s\")", key.c_str());
        return;
    }
    unschedule(key, target);
    auto entry = std::make_unique<TimerEntry>();
    entry->target = target;
    entry->key = key;
    // Negative and NaN intervals become 0, which is due on every tick.
    entry->interval = std::max(0.f, interval);
    entry->repeat = repeat;
    entry->delay = std::max(0.f, delay);
    entry->paused = paused;
    entry->removed = false;
    entry->delayed = entry->delay > 0;
    entry->runs = 0;
    entry->elapsed = 0;
    entry->callback = std::move(callback);
    _timerByKey[TimerKey(target, key)] = entry.get();
    addTimer(std::move(entry));
}

void Scheduler::addTimer(std::unique_ptr<TimerEntry> entry) {
    if (_ticking)
        _pendingTimers.push_back(std::move(entry));
    else
        _timers.push_back(std::move(entry));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto found = _timerByKey.find(TimerKey(target, key));
    if (found == _timerByKey.end()) return;
    removeTimerEntry(found->second);
}

void Scheduler::removeTimerEntry(TimerEntry* timer) {
    if (timer->removed) return;
    timer->removed = true;
    auto found = _timerByKey.find(TimerKey(timer->target, timer->key));
    // The pointer check keeps a newer timer stored under the same key from losing its map entry.
    if (found != _timerByKey.end() && found->second == timer) _timerByKey.erase(found);
    if (!_ticking) timer->callback = nullptr;
    // Outside a tick this may sweep and free the entry, so nothing may use the pointer afterwards.
    noteRemoval();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return _timerByKey.count(TimerKey(target, key)) != 0;
}

// --- Targets -------------------------------------------------------------------------------

template <typename Visit>
void Scheduler::forEachTimerOf(const void* target, Visit visit) {
    // The map is ordered by target first, so a target's timers are one run of entries.
    for (auto it = _timerByKey.lower_bound(TimerKey(target, std::string()));
         it != _timerByKey.end() && it->first.first == target; ++it)
        visit(*it->second);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    // Collected first because removeTimerEntry erases from the map being walked. A sweep set off
    // by one removal frees only flagged entries, so the pointers still to be visited stay valid.
    std::vector<TimerEntry*> owned;
    forEachTimerOf(target, [&](TimerEntry& timer) { owned.push_back(&timer); });
    for (TimerEntry* timer : owned) removeTimerEntry(timer);
}

// Pending entries are flagged as well; otherwise those scheduled earlier in the same tick would
// survive the merge.
void Scheduler::unscheduleAll() {
    for (auto& entry : _updates) entry->removed = true;
    for (auto& entry : _pendingUpdates) entry->removed = true;
    for (auto& timer : _timers) timer->removed = true;
    for (auto& timer : _pendingTimers) timer->removed = true;
    _updateByTarget.clear();
    _timerByKey.clear();
    _sweepNeeded = true;
    if (!_ticking) mergeAndSweep();
}

// Affects only entries that exist now. One scheduled later starts with the paused flag passed to
// it.
void Scheduler::pauseTarget(void* target) {
    auto update = _updateByTarget.find(target);
    if (update != _updateByTarget.end()) update->second->paused = true;
    forEachTimerOf(target, [](TimerEntry& timer) { timer.paused = true; });
}

void Scheduler::resumeTarget(void* target) {
    auto update = _updateByTarget.find(target);
    if (update != _updateByTarget.end()) update->second->paused = false;
    forEachTimerOf(target, [](TimerEntry& timer) { timer.paused = false; });
}

// The update entry decides if there is one; otherwise the target's first timer in key order stands
// for the group. A target with nothing scheduled counts as not paused.
bool Scheduler::isTargetPaused(const void* target) const {
    auto update = _updateByTarget.find(target);
    if (update != _updateByTarget.end()) return update->second->paused;
    auto first = _timerByKey.lower_bound(TimerKey(target, std::string()));
    return first != _timerByKey.end() && first->first.first == target && first->second->paused;
}

// --- The tick ------------------------------------------------------------------------------

void Scheduler::update(float dt) {
    if (_ticking) {
        log("Scheduler: update called from inside a tick; ignored");
        return;
    }
    // Set before the queue drains, so whatever queued functions and actions schedule also waits
    // for the next tick.
    _ticking = true;
    FunctionQueue::gameThread().drain();
    if (_actionManager) _actionManager->update(dt);
    runUpdates(dt);
    runTimers(dt);
    // Must be false before mergeAndSweep, or addUpdate and addTimer would put the waiting entries
    // straight back into the pending lists.
    _ticking = false;
    mergeAndSweep();
}

// Flags are read just before each call, so a callback that removes or pauses a later target stops
// it within this same tick.
void Scheduler::runUpdates(float dt) {
    // The vector does not change during the tick: additions wait in _pendingUpdates.
    for (auto& entry : _updates)
        if (!entry->removed && !entry->paused) entry->callback(dt);
}

void Scheduler::runTimers(float dt) {
    for (auto& timer : _timers)
        if (!timer->removed && !timer->paused) tickTimer(*timer, dt);
}

// Fires at most once per tick and carries no excess over. With interval 0.1 and dt 0.35 the
// callback runs once, gets 0.35, and the count restarts at 0.
void Scheduler::tickTimer(TimerEntry& timer, float dt) {
    timer.elapsed += dt;
    // With delay 2 and interval 0.5, runs fall due at about 2, 2.5 and 3 seconds; without a delay
    // the first is due at 0.5, not at once.
    const double due = timer.delayed ? timer.delay : timer.interval;
    if (timer.elapsed + kDueTolerance < due) return;
    const float elapsed = static_cast<float>(timer.elapsed);
    timer.elapsed = 0;
    timer.delayed = false;
    ++timer.runs;
    // The entry outlives this call even if the callback unschedules it, because sweeps wait for
    // the end of the tick.
    timer.callback(elapsed);
    // The callback may have unscheduled or replaced this timer; then it is no longer ours.
    if (timer.removed) return;
    // runs already includes this call: with repeat 2 the timer stays after runs 1 and 2 and is
    // removed after run 3.
    if (timer.repeat != REPEAT_FOREVER && timer.runs > timer.repeat) removeTimerEntry(&timer);
}

// Removed entries stay as empty shells until a sweep, so that removing many targets one by
// one (a scene torn down) costs no more than one pass over the entries.
void Scheduler::noteRemoval() {
    // With 100 entries, the 65th removal outside a tick sweeps (65 > 64 and 130 > 100); with 200
    // entries it takes the 101st. Inside a tick the sweep is left to the end of update().
    _sweepNeeded = true;
    ++_removedSinceSweep;
    if (!_ticking && _removedSinceSweep > 64 &&
        _removedSinceSweep * 2 > _updates.size() + _timers.size())
        mergeAndSweep();
}

void Scheduler::mergeAndSweep() {
    if (_sweepNeeded) {
        _sweepNeeded = false;
        _removedSinceSweep = 0;
        _updates.erase(std::remove_if(_updates.begin(), _updates.end(),
                                      [](const auto& entry) { return entry->removed; }),
                       _updates.end());
        _timers.erase(std::remove_if(_timers.begin(), _timers.end(),
                                     [](const auto& timer) { return timer->removed; }),
                      _timers.end());
    }
    // Runs even when nothing was removed, since a tick may only have added entries. Those flagged
    // while still pending are dropped without reaching the main lists.
    auto pendingUpdates = std::move(_pendingUpdates);
    // A moved-from vector is valid but not guaranteed to be empty, hence the explicit clear.
    _pendingUpdates.clear();
    for (auto& entry : pendingUpdates)
        if (!entry->removed) addUpdate(std::move(entry));
    auto pendingTimers = std::move(_pendingTimers);
    _pendingTimers.clear();
    for (auto& timer : pendingTimers)
        if (!timer->removed) addTimer(std::move(timer));
}

}  // namespace engine

#include "ui/tween/TweenManager.h"

#include <algorithm>

#include "engine/base/Scheduler.h"
#include "engine/director/Director.h"

namespace ui {

TweenManager::~TweenManager() {
    // A tween may hold the last reference to its target, whose destructor kills its tweens
    // here: the vector must not be in the middle of destroying them when it does.
    std::vector<std::unique_ptr<Tweener>> tweens = std::move(_tweens);
    _tweens.clear();
    tweens.clear();
}

Tweener* TweenManager::add(std::unique_ptr<Tweener> tweener) {
    ensureTicking();
    _tweens.push_back(std::move(tweener));
    return _tweens.back().get();
}

void TweenManager::addTickable(Tickable* tickable) {
    ensureTicking();
    if (std::find(_tickables.begin(), _tickables.end(), tickable) == _tickables.end())
        _tickables.push_back(tickable);
}

void TweenManager::removeTickable(Tickable* tickable) {
    auto it = std::find(_tickables.begin(), _tickables.end(), tickable);
    if (it == _tickables.end()) return;
    // During a step the slot is cleared and swept afterwards, so indices stay valid.
    if (_updating)
        *it = nullptr;
    else
        _tickables.erase(it);
}

bool TweenManager::isTweening(const engine::Ref* target) const {
    for (const auto& t : _tweens) {
        if (t && t->getTarget() == target && !t->isKilled() && !t->isCompleted()) return true;
    }
    return false;
}

void TweenManager::killTweens(const engine::Ref* target, bool complete) {
    for (size_t i = 0; i < _tweens.size(); ++i) {
        if (_tweens[i] && _tweens[i]->getTarget() == target) _tweens[i]->kill(complete);
    }
    if (!_updating) sweep();
}

void TweenManager::killAll() {
    for (auto& t : _tweens) {
        if (t) t->kill(false);
    }
    if (!_updating) sweep();
}

size_t TweenManager::getTweenCount() const {
    size_t n = 0;
    for (const auto& t : _tweens) n += t && !t->isKilled() && !t->isCompleted();
    return n;
}

void TweenManager::update(float dt) {
    if (_updating) return;
    _updating = true;
    size_t tweenCount = _tweens.size(), tickableCount = _tickables.size();
    for (size_t i = 0; i < tweenCount; ++i) {
        // Index access: callbacks may append tweens (which wait for the next frame).
        Tweener* t = _tweens[i].get();
        if (t) t->step(dt);
    }
    for (size_t i = 0; i < tickableCount && i < _tickables.size(); ++i) {
        if (_tickables[i]) _tickables[i]->tick(dt);
    }
    _updating = false;
    sweep();
}

void TweenManager::sweep() {
    // Releasing a finished tween may release its target, whose destructor may touch us;
    // move them out first so that happens outside the vector.
    std::vector<std::unique_ptr<Tweener>> done;
    for (auto& t : _tweens) {
        if (t && (t->isKilled() || t->isCompleted())) done.push_back(std::move(t));
    }
    _tweens.erase(std::remove(_tweens.begin(), _tweens.end(), nullptr), _tweens.end());
    _tickables.erase(std::remove(_tickables.begin(), _tickables.end(), nullptr), _tickables.end());
    done.clear();
}

}  // namespace ui
namespace ui {

TweenManager* TweenManager::getInstance() {
    static TweenManager instance;
    return &instance;
}

void TweenManager::ensureTicking() {
    // The engine's per-frame updates drive the manager; a director reset drops every
    // schedule, so this is checked whenever something starts.
    if (this != getInstance()) return;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (!scheduler->isUpdateScheduled(this))
        scheduler->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
}

}  // namespace ui

/*
 * Plays a timeline by registering with the TweenManager and adding up frame time in tick(). Each
 * tick finds the position in the timeline, samples the steps and hands the values to the owner.
 * Both a natural end and stop() go through complete(), which unregisters.
 */
#include "ui/transition/Transition.h"

namespace ui {

Transition::Transition(const TransitionDef* def, TransitionTarget* owner)
    : _def(def), _owner(owner) {}

Transition::~Transition() {
    if (_playing) TweenManager::getInstance()->removeTickable(this);
}

void Transition::play(std::function<void()> onComplete, int times, float delay) {
    _onComplete = std::move(onComplete);
    _times = times == 0 ? 1 : times;
    _delay = delay < 0 ? 0 : delay;
    _elapsed = 0;
    // A replay during a run is already registered, so it is not added a second time.
    if (!_playing) TweenManager::getInstance()->addTickable(this);
    _playing = true;
    // Without a delay the first frame shows the start of the timeline at once.
    if (_delay <= 0) applyAt(0);
}

void Transition::stop(bool setToComplete, bool processCallback) {
    if (!_playing) return;
    if (setToComplete) applyAt(_def->totalDuration());
    complete(processCallback);
}

void Transition::tick(float dt) {
    if (!_playing) return;
    _elapsed += dt;
    PlayPosition p = playPosition(_elapsed, _delay, _def->totalDuration(), _times);
    if (!p.started) return;
    // Applied before complete(), so the end values are in place when the callback runs.
    applyAt(p.localTime);
    if (p.finished) complete(true);
}

void Transition::applyAt(float localTime) {
    _samples.clear();
    sampleTimeline(*_def, localTime, &_samples);
    for (const TimelineSample& s : _samples) {
        _owner->applyTransitionValue(s.targetIndex, s.property, s.value);
    }
}

void Transition::complete(bool sendCallback) {
    _playing = false;
    TweenManager::getInstance()->removeTickable(this);
    // Moved to a local so that the callback outlives this object if it destroys the owner, and so
    // that a callback set by a new play() inside it is not cleared afterwards.
    std::function<void()> done = std::move(_onComplete);
    _onComplete = nullptr;
    // Last: the callback may play this transition again or destroy its owner.
    if (sendCallback && done) done();
}

}  // namespace ui

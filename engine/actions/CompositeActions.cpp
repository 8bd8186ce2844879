#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool anyNull(const std::vector<FiniteTimeAction*>& actions, const char* who) {
    for (const FiniteTimeAction* action : actions) {
        if (!action) {
            log("%s::create: one of the actions is null", who);
            return true;
        }
    }
    return false;
}

}  // namespace

// --- DelayTime ------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

// --- Sequence -------------------------------------------------------------------------------

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) {
    double end = 0;
    _parts.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        action->retain();
        const double begin = end;
        end += std::max(0.0f, action->getDuration());
        _parts.push_back(Part{action, begin, end, false, false});
    }
    initWithDuration(static_cast<float>(end));
    _tolerance = tolerance(end);
}

Sequence::~Sequence() {
    for (Part& part : _parts) part.action->release();
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    if (anyNull(actions, "Sequence")) return nullptr;
    return autoreleased(new Sequence(actions));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Part& part : _parts) part.started = part.fired = false;
    _cursor = 0;
}

void Sequence::stop() {
    for (Part& part : _parts) {
        if (part.started) part.action->stop();
        part.started = false;
    }
    ActionInterval::stop();
}

void Sequence::start(Part& part) {
    part.started = true;
    part.action->startWithTarget(_target);
}

void Sequence::update(float t) {
    Part* const parts = _parts.data();
    const size_t n = _parts.size();
    const size_t c = _cursor;
    if (c < n && _target) {
        // Time in the double sum of the parts, so that t = 1 lands exactly on the last end.
        const double now = double(t) * parts[n - 1].end;
        Part& part = parts[c];
        // Most steps stay inside the current part: it is timed and started, its start has
        // been reached and its end has not (or it is the last part). Neither loop of
        // updateAcross() would move the cursor then, so this is its last statement alone.
        if (part.started && part.action->getDuration() > 0 &&
            (c == 0 || now >= part.begin - _tolerance) &&
            (c == n - 1 || !(now >= part.end - _tolerance))) {
            // (The first part begins at 0, where x - 0 is x.)
            double local = c == 0 ? now / part.end : (now - part.begin) / (part.end - part.begin);
            if (c > 0) local = std::max(local, 0.0);
            if (c + 1 < n) local = std::min(local, 1.0);
            part.action->update(static_cast<float>(local));
            return;
        }
    }
    updateAcross(t);
}

void Sequence::updateAcross(float t) {
    const size_t n = _parts.size();
    if (n == 0 || !_target) return;
    // Time in the double sum of the parts, so that t = 1 lands exactly on the last end.
    const double span = _parts.back().end;
    const double now = double(t) * span;
    // reached(now, end, span), with the tolerance of the span worked out once.
    const double tolerance = _tolerance;
    auto hasReached = [now, tolerance](double end) { return now >= end - tolerance; };
    Part* const parts = _parts.data();  // the parts never change after construction
    auto isTimed = [parts](size_t i) { return parts[i].action->getDuration() > 0; };

    // Forward: finish every part whose end has been reached. The last timed part stays the
    // current one, so that an overshooting ease carries it past its end. A part may remove
    // the target from the scene (with clean-up); the parts after it still run in this step.
    while (_cursor < n && _target) {
        if (!hasReached(parts[_cursor].end)) break;
        if (_cursor == n - 1 && isTimed(_cursor)) break;
        ensureStarted(_cursor);
        Part& part = parts[_cursor];
        if (isTimed(_cursor)) {
            part.action->update(1);
        } else if (!part.fired) {
            part.fired = true;
            part.action->update(1);
        }
        ++_cursor;
    }
    if (!_target) return;  // stopped from inside a part
    // Backward (an ease that turns back): rewind the current part to its start and step back
    // into the part before, passing over instant parts, which keep their effect.
    while (_cursor > 0 && !hasReached(parts[_cursor - 1].end)) {
        if (_cursor < n && parts[_cursor].started && isTimed(_cursor)) {
            parts[_cursor].action->update(0);
        }
        --_cursor;
    }
    if (_cursor < n && isTimed(_cursor)) {
        ensureStarted(_cursor);
        const double begin = startOf(_cursor);
        double local = (now - begin) / (parts[_cursor].end - begin);
        // Only the first part runs before its start and only the last one past its end.
        if (_cursor > 0) local = std::max(local, 0.0);
        if (_cursor + 1 < n) local = std::min(local, 1.0);
        parts[_cursor].action->update(static_cast<float>(local));
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Part& part : _parts) copies.push_back(part.action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _parts.rbegin(); it != _parts.rend(); ++it) {
        FiniteTimeAction* r = it->action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Spawn ----------------------------------------------------------------------------------

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    _parts.reserve(actions.size());
    for (FiniteTimeAction* action : actions) {
        action->retain();
        longest = std::max(longest, action->getDuration());
        _parts.push_back(Part{action, false});
    }
    initWithDuration(longest);
}

Spawn::~Spawn() {
    for (Part& part : _parts) part.action->release();
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    if (anyNull(actions, "Spawn")) return nullptr;
    return autoreleased(new Spawn(actions));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Part& part : _parts) {
        part.fired = false;
        part.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Part& part : _parts) part.action->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!_target) return;
    const double span = _duration;
    const double now = double(t) * span;
    for (Part& part : _parts) {
        const double d = part.action->getDuration();
        if (d <= 0) {
            if (!part.fired) {
                part.fired = true;
                part.action->update(1);
            }
            continue;
        }
        double local = now / d;
        // The longest action follows t as it is (eases may overshoot); shorter ones hold
        // their end once it is reached.
        if (!reached(d, span, span)) local = reached(now, d, span) ? 1.0 : std::min(local, 1.0);
        part.action->update(static_cast<float>(local));
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Part& part : _parts) copies.push_back(part.action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const Part& part : _parts) {
        FiniteTimeAction* r = part.action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Repeat ---------------------------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned int times) : _inner(action), _times(times) {
    _inner->retain();
    initWithDuration(static_cast<float>(double(std::max(0.0f, action->getDuration())) * times));
}

Repeat::~Repeat() {
    _inner->release();
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        log("Repeat::create: the action is null");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _pass = 0;
    _innerRunning = _times > 0;
    if (_innerRunning) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_innerRunning) _inner->stop();
    _innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_target || _times == 0) return;
    const double d = std::max(0.0f, _inner->getDuration());
    const double span = d * _times;  // in double, so that t = 1 ends the last pass exactly
    const double now = double(t) * span;
    // Complete every pass whose end has been reached and start the next one; the last pass of
    // a timed action stays open, so an overshooting ease carries it past its end.
    unsigned int ended = 0;
    while (_pass < _times) {
        if (!reached(now, d * (_pass + 1), span)) break;
        if (_pass == _times - 1 && d > 0) break;
        if (ended == MAX_PASSES_PER_STEP) {
            // The rest in the next steps; the pass just started waits at its beginning.
            _done = false;
            return;
        }
        ++ended;
        _inner->update(1);
        _inner->stop();
        _innerRunning = false;
        if (++_pass < _times) {
            _inner->startWithTarget(_target);
            _innerRunning = true;
        }
    }
    if (_pass < _times && d > 0) {
        double local = (now - d * _pass) / d;
        if (_pass > 0) local = std::max(local, 0.0);  // passes are never rewound
        _inner->update(static_cast<float>(local));
    }
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? create(r, _times) : nullptr;
}

// --- RepeatForever --------------------------------------------------------------------------

RepeatForever::RepeatForever(ActionInterval* action) : _inner(action) {
    _inner->retain();
}

RepeatForever::~RepeatForever() {
    _inner->release();
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever::create: the action is null");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    if (_inner->isDone() && _target) startNextPass();
}

void RepeatForever::startNextPass() {
    const double d = _inner->getDuration();
    double over = std::max(0.0, double(_inner->getElapsed()) - d);
    _inner->stop();
    _inner->startWithTarget(_target);
    if (d <= 0) return;  // an instant loop runs once per step
    // The next pass begins in this step: its first step counts no time, then the time left
    // over from the pass that ended.
    _inner->step(0);
    over = std::fmod(over, d);
    if (over > 0) _inner->step(static_cast<float>(over));
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? create(r) : nullptr;
}

// --- Speed ----------------------------------------------------------------------------------

Speed::Speed(Action* action, float speed) : _inner(action), _speed(speed) {
    _inner->retain();
}

Speed::~Speed() {
    _inner->release();
}

Speed* Speed::create(Action* action, float speed) {
    if (!action) {
        log("Speed::create: the action is null");
        return nullptr;
    }
    return autoreleased(new Speed(action, speed));
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop() {
    _inner->stop();
    Action::stop();
}

void Speed::step(float dt) {
    _inner->step(dt * _speed);
}

Speed* Speed::clone() const {
    return create(_inner->clone(), _speed);
}

Speed* Speed::reverse() const {
    Action* r = _inner->reverse();
    return r ? create(r, _speed) : nullptr;
}

}  // namespace engine

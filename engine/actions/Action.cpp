/*
 * Gives actions their default behaviour and sets up the run state of timed and instant ones. Each
 * start resets that state, so a finished action object can be started again.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

// --- Action ---------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    _originalTarget = _target = target;
}

void Action::stop() {
    // _originalTarget stays set, since ActionManager looks an action up through it.
    _target = nullptr;
}

bool Action::isDone() const {
    // An action that does not override this is finished after its first step.
    return true;
}

void Action::step(float dt) {
    (void)dt;
}

void Action::update(float t) {
    (void)t;
}

// --- ActionInterval -------------------------------------------------------------------------

void ActionInterval::initWithDuration(float duration) {
    _duration = std::max(0.0f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstStep = true;
    _done = false;
}

// --- ActionInstant --------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    _done = true;
    update(1);
}

}  // namespace engine

// The merge pairing rule, run for every touching contact inside the world step: it decides
// whether two balls merge and which of them survives. It only marks states, so it allocates
// nothing and never changes the world.
#pragma once

#include "game/board/BoardTypes.h"

// `Ball` has the members `index`, `state` (a BallState) and `magnum` (the wild-ball flag).
// a and b are the balls of the contact's fixtures A and B. Returns true when it marked a merge.
// A wild ball is always the one absorbed; between two plain balls fixture B's ball survives.
template <typename Ball>
bool applyPairingRule(Ball& a, Ball& b) {
    if (a.state != BALL_IDLE || b.state != BALL_IDLE) return false;
    bool aSurvives;
    if (a.index != b.index) {
        if (a.magnum)
            aSurvives = false;
        else if (b.magnum)
            aSurvives = true;
        else
            return false;
    } else {
        aSurvives = !(a.magnum || !b.magnum);
    }
    a.state = aSurvives ? BALL_MERGING : BALL_CONSUMED;
    b.state = aSurvives ? BALL_CONSUMED : BALL_MERGING;
    return true;
}

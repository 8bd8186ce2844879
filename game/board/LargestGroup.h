// The choice of the hammer and the revive: the largest group of equal idle balls, the lowest
// index winning a tie.
#pragma once

#include <map>
#include <vector>

#include "game/board/BoardTypes.h"

// `balls` in body-list order; `Ball` has `index` and `state`. Fills `out` with the chosen
// group in body-list order; leaves it untouched when no ball is idle.
template <typename Ball>
void chooseLargestGroup(const std::vector<Ball*>& balls, std::vector<Ball*>& out) {
    std::map<int, std::vector<Ball*>> groups;
    for (Ball* ball : balls)
        if (ball && ball->state == BALL_IDLE) groups[ball->index].push_back(ball);
    const std::vector<Ball*>* choice = nullptr;
    for (const auto& entry : groups)
        if (!choice || entry.second.size() > choice->size()) choice = &entry.second;
    if (choice) out = *choice;
}

// Keys of the counter map in the player's data. The numbers are stored in the player's
// data and must never change.
#pragma once

enum EventKeys {
    KEY_VIBRATION = 0,  // 1: vibration on, 0: off
    KEY_SOUND = 1,      // 1: sound effects and music on, 0: off
    KEY_BEST_BALL = 2,  // highest ball index a merge has produced
};

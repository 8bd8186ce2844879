// The number rules of the board that several steps share: ball sizes, label sizes, the lowest
// index in play, the next shot's index and the merge voice of a combo. Pure functions.
#pragma once

#include <string>

// Diameter in pixels of a ball of `index`: the lowest index in play is 0.9 x baseDiameter wide,
// each index above adds 0.1 x baseDiameter.
float ballDiameter(int index, int minIndex, int baseDiameter);

// Font size of a ball's number: 36 for one index above the target step, 1.8 per index more.
float ballFontSize(int index, int levelAimIndex);

// New shots are the lowest index in play and the SHOT_INDEX_SPREAD - 1 indices above it.
constexpr int SHOT_INDEX_SPREAD = 4;

// Lowest ball index in play for target step `aimIndex`, with the difficulty shift `hard`
// applied when aimIndex lies in [beginStage, endStage]. Kept within 1 and
// MAX_BALL_INDEX - SHOT_INDEX_SPREAD + 1, so that every new shot is a ball index whatever the
// stored target and the remote shift (worked out in 64 bits: any int may come in).
int computeMinIndex(int aimIndex, int beginStage, int endStage, int hard);

// The next waiting ball: minIndex + (randomValue mod SHOT_INDEX_SPREAD), randomValue a C rand()
// draw (>= 0).
int nextBallIndex(int minIndex, int randomValue);

// The most balls a board of width x height pixels can hold: its area at the densest packing of
// equal circles (pi / (2 sqrt 3), about 0.907) over the circle of the smallest ball in play
// (0.9 x baseDiameter across, one pixel more of radius for its body). 154 for a 720 x 1280
// board of the game's ball size (baseDiameter 90); 0 for a board of no size.
int maxBallsOnBoard(float width, float height, int baseDiameter);

// The voice item of the merge chain's count; empty when none plays.
std::string mergeVoice(int comboCount);

// Bounce of a restored ball from a rand() draw: 0.4, 0.5 or 0.6.
float restoredRestitution(int randomValue);

// The overflow detector: counts the frames on which the pile blocks the launch line above the
// waiting ball. 60 blocked reports in a row with the board ready end the round, at the first
// of them on which no finger is on the board.
#pragma once

// A report with a guide-line scale at or below this is blocked.
constexpr float OVERFLOW_SCALE = 0.1f;
// Blocked reports in a row that end the round.
constexpr int OVERFLOW_REPORTS = 60;
// Metres per second: a ball rising faster than this is a shot still on its way to the pile
// (shots leave at 40), not part of it, and blocks nothing.
constexpr float RISING_SHOT_SPEED = 20.0f;
// Below the guide line's start, where the pile presses its balls at (almost) no speed, a ball
// rising faster than this is on its way too: a shot frozen by a window just after it left
// starts again from rest beside the waiting ball, and must not end the round.
constexpr float RISING_BELOW_START_SPEED = 0.5f;

// Feeds one report. Returns true when this report ends the round; the caller then ends it and
// sets `blockedFrames` to 0.
//
// A finger on the board neither restarts nor holds the count: a player who taps again and
// again would otherwise keep a full board from ever ending. A round does not end under the
// finger, though; once the count is full it ends at the first report after the finger lifts.
// (Releases at a blocked launch line do not shoot, so holding on gains nothing.)
inline bool countBlockedReport(int& blockedFrames, float scaleY, bool boardReady, bool fingerUp) {
    if (scaleY <= OVERFLOW_SCALE && boardReady) {
        if (blockedFrames < OVERFLOW_REPORTS) blockedFrames += 1;
        return blockedFrames >= OVERFLOW_REPORTS && fingerUp;
    }
    blockedFrames = 0;
    return false;
}

// The overflow detector: counts guide-line reports that find (almost) no free room above the
// waiting ball. 60 blocked reports in a row, with the board ready and no finger down, end
// the round. A finger on the board holds the count at 0.
#pragma once

// A report with a guide-line scale at or below this is blocked.
constexpr float OVERFLOW_SCALE = 0.1f;
// Blocked reports in a row that end the round.
constexpr int OVERFLOW_REPORTS = 60;

// Feeds one report. Returns true when this report ends the round; the caller then ends it and
// sets `blockedFrames` to 0.
inline bool countBlockedReport(int& blockedFrames, float scaleY, bool boardReady, bool fingerUp) {
    if (scaleY <= OVERFLOW_SCALE && boardReady && fingerUp) {
        int before = blockedFrames;
        blockedFrames = before + 1;
        return before >= OVERFLOW_REPORTS - 1;
    }
    blockedFrames = 0;
    return false;
}

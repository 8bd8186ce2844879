// The numbers that pace levels and targets, in one place for the board, the scene and the
// hosts: what a merge adds to the level bar, the full bar that passes a level, and the target
// a round starts with and how it rises. docs/board.md lists them with what each changes.
#pragma once

// Level progress is kept in percent of the bar.
// A full bar: at this much progress a level is passed and the excess carries over.
constexpr float LEVEL_PROGRESS_FULL = 100.0f;
// What one merge adds to the bar, in percent: the full amount once the target index is above
// MERGE_PROGRESS_LOW_UP_TO, half of it before (so about 100 merges pass a level).
constexpr float MERGE_PROGRESS = 1.0f;
constexpr float MERGE_PROGRESS_LOW = 0.5f;
constexpr int MERGE_PROGRESS_LOW_UP_TO = 3;

// The percent of the bar a merge adds while the round's target is `levelAim`.
inline float mergeProgressFor(int levelAim) {
    return levelAim > MERGE_PROGRESS_LOW_UP_TO ? MERGE_PROGRESS : MERGE_PROGRESS_LOW;
}

// Ball indices run from 1 to MAX_BALL_INDEX (face values "2" to "1W"); a merge of two balls of
// the highest index leaves no ball. Targets, shots, labels and the saved board keep within it.
constexpr int MAX_BALL_INDEX = 80;

// The target (a ball index) a new round starts with: 9, the "512" ball.
constexpr int FIRST_LEVEL_AIM = 9;
// Index steps the target rises by each time a merge reaches it.
constexpr int TARGET_RISE = 1;

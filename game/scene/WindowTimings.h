// Times and counts of the game scene's windows and animations, in seconds unless named.
#pragma once

// A full bar requests its level-passed window this long after the level check.
constexpr float LEVEL_PASSED_DELAY = 0.5f;

// The coin award: 12 coins wait, scatter, wait, fly to the counter; the credit comes with the
// last coin (1.9 s) and the award's callback at 2.0 s.
constexpr int AWARD_COINS = 12;
constexpr float AWARD_COIN_WAIT = 0.3f;
constexpr float AWARD_COIN_SCATTER = 0.3f;
constexpr float AWARD_COIN_PAUSE = 0.5f;
constexpr float AWARD_COIN_FLIGHT = 0.8f;
constexpr float AWARD_CALLBACK_DELAY = 2.0f;
constexpr int AWARD_SCATTER_X = 100;      // pixels, either side
constexpr int AWARD_SCATTER_Y_MIN = 50;   // pixels down
constexpr int AWARD_SCATTER_Y_MAX = 100;  // pixels down
constexpr int AWARD_OVERLAY_TAG = 50;
constexpr int AWARD_OVERLAY_ALPHA = 58;
// The gold counter counts to a new balance in this time.
constexpr float GOLD_COUNTER_TWEEN = 1.0f;

// The countdowns of the free-coins window and the revive offer.
constexpr float AD_COUNTDOWN = 5.0f;
constexpr float AD_COUNTDOWN_TICK = 1.0f;

// A revive ad that closes (or the app that comes back to the foreground from it) gets this
// long for its result to arrive before the closing counts (a new round after an
// interstitial, a failed result after a video).
constexpr float REVIVE_RESULT_GRACE = 1.0f;
// A revive ad that answers nothing at all (neither result nor closing) counts as failed after
// this long in the foreground: twice the usual longest rewarded ad, so a slow one is not cut
// short.
constexpr float REVIVE_ANSWER_WAIT = 60.0f;

// The target-ball picture's tag on the holder "n11".
constexpr int TARGET_PICTURE_TAG = 5;

// The rating window's idle cycle: each star lights this long after the last, then all go out
// for the pause.
constexpr float STAR_STEP = 0.2f;
constexpr float STAR_PAUSE = 0.5f;

// Combos: the vibration in milliseconds, and the smallest combo with a banner.
constexpr int COMBO_VIBRATION_MS = 100;
constexpr int COMBO_BANNER_FROM = 2;

// The target at which a target-up brings the rating window.
constexpr int RATING_AIM = 12;

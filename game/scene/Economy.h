// The coin economy of the game scene: item prices and the coin awards of every reward.
#pragma once

constexpr int PRICE_WILD_BALL = 100;
constexpr int PRICE_HAMMER = 250;

constexpr int AWARD_PASSED_LEVEL = 100;        // the level-passed window's collect buttons
constexpr int AWARD_PASSED_LEVEL_VIDEO = 400;  // ... and its reward video
constexpr int AWARD_FREE_COINS = 1000;         // free coins, balloon variant
constexpr int AWARD_SHOP_COINS = 200;          // free coins, shop variant

// Progress of a full level bar, in percent.
constexpr float LEVEL_FULL_PROGRESS = 100.0f;

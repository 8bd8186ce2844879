// A window request on the game scene's last-in-first-out window stack, the nine window kinds
// and the four reward tags that the scene's rewarded ads carry and get back with their result.
#pragma once

// Window kinds (compared in code; every push of the game uses one of these).
constexpr int WINDOW_PASSED_LEVEL = 1;
constexpr int WINDOW_SETTING = 2;
constexpr int WINDOW_SHOP = 3;
constexpr int WINDOW_FREE_COINS = 4;
constexpr int WINDOW_GAME_END = 5;
constexpr int WINDOW_ADD_GOLD = 6;
constexpr int WINDOW_TARGET_UP = 7;
constexpr int WINDOW_GAMEOVER = 8;
constexpr int WINDOW_STAR = 9;

// Reward tags.
constexpr int REWARD_PASSED_LEVEL = 0;
constexpr int REWARD_REVIVE = 1;
constexpr int REWARD_FREE_COINS = 2;
constexpr int REWARD_SHOP_COINS = 3;

// A plain value, copied, never shared.
struct Meta {
    int type = 0;
    // The variant; read only by the free-coins window (true: the shop variant).
    bool flag = false;
    // The amount; read only by the coin-award window.
    int value = 0;
    // The part of a coin award's `value` already credited to the player (on the way to the
    // background), so that the award, shown later, pays only the rest.
    int paid = 0;
};

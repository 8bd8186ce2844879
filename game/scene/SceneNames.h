// Names the game scene uses with the UI package, the platform and its scheduler.
#pragma once

constexpr const char* PACKAGE_NAME = "Package1";
// The package's texts name this font; both scenes register it before they build a component.
constexpr const char* PACKAGE_FONT_NAME = "856-CAI978";
constexpr const char* PACKAGE_FONT_FILE = "font/856-CAI978.TTF";
constexpr const char* AD_PLACEMENT = "reward";

constexpr const char* TOAST_VIDEO_UNCOMPLETED = "Video uncompleted";
constexpr const char* TOAST_NO_AD = "No ad now, try later.";

constexpr const char* SOUND_WILD = "ui://Package1/sfx_wild";
constexpr const char* SOUND_MERGE = "ui://Package1/sfx_merge";

constexpr const char* COIN_FLY_FRAME = "img/or_coin_fly.png";

// Scheduler keys on the scene.
constexpr const char* FREE_COINS_KEY = "freeCoins";
constexpr const char* GAME_END_KEY = "GameEnd";
constexpr const char* REVIVE_GRACE_KEY = "reviveGrace";
constexpr const char* REVIVE_WAIT_KEY = "reviveWait";

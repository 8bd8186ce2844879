// The remote configuration: per-player-type switches with the balloon bonus ("player_type")
// and the difficulty shift of new shots ("user_division"), read once at launch from the
// Java side's remote-config service, with built-in defaults for whatever the documents omit.
#pragma once

#include <cstdint>

#include "game/data/LevelRules.h"
#include "game/platform/Utils.h"

// The values of a numeric knob that the game can use. A document's value outside them is
// clamped to the nearer end, and an integer too wide for 32 bits takes the key's default; both
// log one line naming the document, the key and the value.
struct KnobRange {
    int32_t low;
    int32_t high;
};

// Stage windows compare with a target (a ball index or a target step), which stays within 0 to
// MAX_BALL_INDEX; a window end beyond it means the same as that end.
constexpr KnobRange STAGE_RANGE{0, MAX_BALL_INDEX};
// The difficulty shift moves the lowest index of new shots; beyond MAX_BALL_INDEX either way
// the lowest index is already at its end for every target.
constexpr KnobRange DIFFICULTY_SHIFT_RANGE{-MAX_BALL_INDEX, MAX_BALL_INDEX};
// Seconds: the delay before a balloon flies by, and the full-screen ad interval (held, unused).
constexpr KnobRange BALLOON_DELAY_RANGE{0, 3600};
constexpr KnobRange FULL_AD_INTERVAL_RANGE{0, 3600};

// The stage window and start delay (seconds) of the balloon bonus.
class Balloon : public Utils::Serialize {
  public:
    int32_t beginStage = 0;
    int32_t endStage = MAX_BALL_INDEX;
    int32_t hard = 10;

    bool read(const rapidjson::Value& v) override;
};

// The stage window and size of the difficulty shift.
class DynamicDiff : public Utils::Serialize {
  public:
    int32_t beginStage = 5;
    int32_t endStage = 10;
    int32_t hard = 0;

    bool read(const rapidjson::Value& v) override;
};

// Switches of the player's type and the balloon bonus.
class PlayerType : public Utils::Serialize {
  public:
    bool levelUp = true;
    bool passLevel = true;
    bool homeBack = true;
    int32_t fullAdInterval = 120;  // seconds
    bool levelUpVideo = true;
    Balloon balloonShow;

    bool read(const rapidjson::Value& v) override;
};

class SDKConfig {
  public:
    // Created on first use, never destroyed; game thread only.
    static SDKConfig* getInstance();

    // Reads both documents from the remote configuration once; a document that is not JSON,
    // or not an object, leaves its record as it was.
    void parseConfigs();
    // Nothing is read after launch.
    void registerListener() {}

    PlayerType playerType;
    DynamicDiff dynamicDiff;
};

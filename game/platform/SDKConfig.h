// The remote configuration: per-player-type switches with the balloon bonus ("player_type")
// and the difficulty shift of new shots ("user_division"), read once at launch from the
// Java side's remote-config service, with built-in defaults for whatever the documents omit.
#pragma once

#include <cstdint>

#include "game/platform/Utils.h"

// The stage window and start delay (seconds) of the balloon bonus.
class Balloon : public Utils::Serialize {
  public:
    int32_t beginStage = 0;
    int32_t endStage = 80;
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

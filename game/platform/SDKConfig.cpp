/*
 * Fills the player-type and difficulty records from two remote JSON documents. parseConfigs hands
 * each text to Utils::read, which calls the record's own read once the root proves to be an
 * object; the scalar members then go through readOr. The record reads here all return true, so a
 * bad member costs only its own value.
 */
#include "game/platform/SDKConfig.h"

#include "game/platform/GameSDK.h"

namespace {

// Reads the integer member `key`, or stores `fallback` when it is missing or no 32-bit int.
void readOr(const rapidjson::Value& v, const char* key, int32_t& out, int32_t fallback) {
    int value = 0;
    out = Utils::read(v, key, value) ? value : fallback;
}

void readOr(const rapidjson::Value& v, const char* key, bool& out, bool fallback) {
    bool value = false;
    out = Utils::read(v, key, value) ? value : fallback;
}

}  // namespace

bool Balloon::read(const rapidjson::Value& v) {
    readOr(v, "begin_stage", beginStage, 0);
    readOr(v, "end_stage", endStage, 80);
    readOr(v, "hard", hard, 10);
    return true;
}

// An object without these members sets the window to 0..80, not the 5..10 the record is
// constructed with; 5..10 lasts only until an object is read.
bool DynamicDiff::read(const rapidjson::Value& v) {
    readOr(v, "begin_stage", beginStage, 0);
    readOr(v, "end_stage", endStage, 80);
    readOr(v, "hard", hard, 0);
    return true;
}

bool PlayerType::read(const rapidjson::Value& v) {
    readOr(v, "level_up", levelUp, true);
    readOr(v, "pass_level", passLevel, true);
    readOr(v, "home_back", homeBack, true);
    readOr(v, "fullad_interval", fullAdInterval, 120);
    readOr(v, "level_up_video", levelUpVideo, true);
    // Missing, null or not an object: the balloon keeps what it had.
    Utils::read(v, "balloon_show", balloonShow);
    return true;
}

SDKConfig* SDKConfig::getInstance() {
    static SDKConfig* instance = new SDKConfig();
    return instance;
}

void SDKConfig::parseConfigs() {
    Utils::read(GameSDK::getRemoteConfigString("player_type", nullptr), playerType);
    Utils::read(GameSDK::getRemoteConfigString("user_division", nullptr), dynamicDiff);
}

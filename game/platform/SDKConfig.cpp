#include "game/platform/SDKConfig.h"

#include <algorithm>
#include <cinttypes>

#include "engine/base/Log.h"
#include "game/platform/GameSDK.h"

namespace {

// The document the records below come from: "player_type" holds "balloon_show", "user_division"
// is the difficulty shift's own.
constexpr const char* kPlayerType = "player_type";
constexpr const char* kUserDivision = "user_division";

// Reads the integer member `key` of `document` (`within`: the member holding it, or null),
// clamped to `range`; `fallback` when it is missing or no 32-bit integer. A value outside the
// range, and an integer too wide for 32 bits, log one line.
void readInRange(const rapidjson::Value& v, const char* document, const char* within,
                 const char* key, int32_t& out, int32_t fallback, KnobRange range) {
    const std::string name = within ? std::string(within) + "." + key : std::string(key);
    int value = 0;
    if (Utils::read(v, key, value)) {
        out = std::clamp<int32_t>(value, range.low, range.high);
        if (out != value)
            engine::log("remote config \"%s\": \"%s\" %d is outside %d to %d; %d is used", document,
                        name.c_str(), value, range.low, range.high, out);
        return;
    }
    out = fallback;
    if (!v.IsObject()) return;
    const auto member = v.FindMember(key);
    if (member == v.MemberEnd()) return;
    // Other kinds (60.0, "60", true) count as missing, quietly; a too wide integer is a value.
    if (member->value.IsInt64())
        engine::log("remote config \"%s\": \"%s\" %" PRId64 " is no 32-bit integer; %d is used",
                    document, name.c_str(), member->value.GetInt64(), fallback);
    else if (member->value.IsUint64())
        engine::log("remote config \"%s\": \"%s\" %" PRIu64 " is no 32-bit integer; %d is used",
                    document, name.c_str(), member->value.GetUint64(), fallback);
}

void readOr(const rapidjson::Value& v, const char* key, bool& out, bool fallback) {
    bool value = false;
    out = Utils::read(v, key, value) ? value : fallback;
}

}  // namespace

bool Balloon::read(const rapidjson::Value& v) {
    const char* within = "balloon_show";
    readInRange(v, kPlayerType, within, "begin_stage", beginStage, 0, STAGE_RANGE);
    readInRange(v, kPlayerType, within, "end_stage", endStage, MAX_BALL_INDEX, STAGE_RANGE);
    readInRange(v, kPlayerType, within, "hard", hard, 10, BALLOON_DELAY_RANGE);
    return true;
}

bool DynamicDiff::read(const rapidjson::Value& v) {
    readInRange(v, kUserDivision, nullptr, "begin_stage", beginStage, 0, STAGE_RANGE);
    readInRange(v, kUserDivision, nullptr, "end_stage", endStage, MAX_BALL_INDEX, STAGE_RANGE);
    readInRange(v, kUserDivision, nullptr, "hard", hard, 0, DIFFICULTY_SHIFT_RANGE);
    return true;
}

bool PlayerType::read(const rapidjson::Value& v) {
    readOr(v, "level_up", levelUp, true);
    readOr(v, "pass_level", passLevel, true);
    readOr(v, "home_back", homeBack, true);
    readInRange(v, kPlayerType, nullptr, "fullad_interval", fullAdInterval, 120,
                FULL_AD_INTERVAL_RANGE);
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

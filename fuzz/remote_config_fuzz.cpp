// The remote configuration's JSON ("player_type", "user_division" documents) through the game's
// JSON helpers: any text fills the records or leaves them alone, every strict reader takes any
// value, every numeric knob read keeps within its range, and a document written out compactly
// parses and writes again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/platform/SDKConfig.h"
#include "game/platform/Utils.h"

namespace {

// Every scalar reader on one value; none may fail on a value of the wrong kind.
void readAllKinds(const rapidjson::Value& v) {
    bool b = false;
    int i = 0;
    short s = 0;
    unsigned int u = 0;
    unsigned short us = 0;
    long l = 0;
    unsigned long ul = 0;
    double d = 0;
    float f = 0;
    std::string text;
    Utils::read(v, b);
    Utils::read(v, i);
    Utils::read(v, s);
    Utils::read(v, u);
    Utils::read(v, us);
    Utils::read(v, l);
    Utils::read(v, ul);
    Utils::read(v, d);
    Utils::read(v, f);
    Utils::read(v, text);
    Utils::read_name(v, i);
    Utils::read_name(v, text);
}

void walk(const rapidjson::Value& v, int budget) {
    readAllKinds(v);
    if (budget <= 0) return;
    if (v.IsObject())
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) walk(it->value, budget - 1);
    if (v.IsArray())
        for (const rapidjson::Value& item : v.GetArray()) walk(item, budget - 1);
}

// Whether `v` nests at most `levels` deep. The writer recurses, so only documents that a
// network service could sensibly send are written back; reading has no such limit.
bool nestsAtMost(const rapidjson::Value& v, int levels) {
    if (levels < 0) return false;
    if (v.IsObject())
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
            if (!nestsAtMost(it->value, levels - 1)) return false;
    if (v.IsArray())
        for (const rapidjson::Value& item : v.GetArray())
            if (!nestsAtMost(item, levels - 1)) return false;
    return true;
}

bool within(int32_t value, KnobRange range) {
    return value >= range.low && value <= range.high;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string json = fuzz::text(data, size);

    PlayerType playerType;
    DynamicDiff dynamicDiff;
    Utils::read(json, playerType);
    Utils::read(json, dynamicDiff);
    const Balloon& balloon = playerType.balloonShow;
    fuzz::check(within(playerType.fullAdInterval, FULL_AD_INTERVAL_RANGE) &&
                    within(balloon.beginStage, STAGE_RANGE) &&
                    within(balloon.endStage, STAGE_RANGE) &&
                    within(balloon.hard, BALLOON_DELAY_RANGE) &&
                    within(dynamicDiff.beginStage, STAGE_RANGE) &&
                    within(dynamicDiff.endStage, STAGE_RANGE) &&
                    within(dynamicDiff.hard, DIFFICULTY_SHIFT_RANGE),
                "every numeric knob keeps within its range");

    rapidjson::Document doc;
    if (!Utils::read(json, doc)) return 0;
    walk(doc, 8);
    if (!nestsAtMost(doc, 1000)) return 0;

    std::string first;
    if (!Utils::write(first, doc)) return 0;  // NaN or infinity: JSON cannot hold it
    rapidjson::Document again;
    fuzz::check(Utils::read(first, again), "written JSON parses again");
    fuzz::check(again.GetType() == doc.GetType(), "reparsed JSON keeps its kind");
    // Not compared byte for byte: RapidJSON's default number parsing may land one unit in the
    // last place away from a written double.
    std::string second;
    fuzz::check(Utils::write(second, again), "reparsed JSON can be written");
    return 0;
}

// The remote configuration: values before any read, read defaults, and documents that are
// refused as a whole or member by member.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "game/platform/SDKConfig.h"

namespace {

using Flags = std::tuple<bool, bool, bool, int, bool>;  // levelUp .. levelUpVideo
using Window = std::tuple<int, int, int>;               // beginStage, endStage, hard

// Packs the plain members into one tuple so that a single comparison covers them all. The order
// must follow the Flags alias, because four of the five are booleans and a swap would still
// compile. The balloon window is left out and compared through window().
Flags flags(const PlayerType& p) {
    return {p.levelUp, p.passLevel, p.homeBack, p.fullAdInterval, p.levelUpVideo};
}
// Both window overloads give begin, end and hard in the same order, so balloon and difficulty
// records can be compared with the same kind of literal.
Window window(const Balloon& b) {
    return {b.beginStage, b.endStage, b.hard};
}
Window window(const DynamicDiff& d) {
    return {d.beginStage, d.endStage, d.hard};
}

// The 120 is fullAdInterval. The same tuple serves for a new record and for members that are
// absent or of the wrong kind.
const Flags kDefaultFlags{true, true, true, 120, true};

}  // namespace

// A new DynamicDiff holds 5, 10, 0, which is not what reading an empty object gives (0, 80, 0).
// Later tests use this difference to tell an untouched record from one that was read.
TEST(SDKConfigRecords, ValuesBeforeAnyRead) {
    EXPECT_EQ(flags(PlayerType()), kDefaultFlags);
    EXPECT_EQ(window(PlayerType().balloonShow), Window(0, 80, 10));
    EXPECT_EQ(window(DynamicDiff()), Window(5, 10, 0));
}

TEST(SDKConfigRecords, PlayerTypeDocuments) {
    struct Case {
        const char* json;
        Flags flags;
        Window balloon;
    };
    // A member of the wrong kind does not spoil the document: the read still returns true and the
    // other members are taken. In the last row -2 fits an int and is clamped to 0, whereas
    // 2147483648 does not fit and gives the default 80.
    const std::vector<Case> table = {
        {R"({"fullad_interval": 30})", {true, true, true, 30, true}, {0, 80, 10}},
        {R"({"level_up": 1})", kDefaultFlags, {0, 80, 10}},  // 1 is no boolean
        {R"({"balloon_show": {"hard": 4}})", kDefaultFlags, {0, 80, 4}},
        {R"({"balloon_show": 7})", kDefaultFlags, {0, 80, 10}},
        {R"({"level_up": false, "pass_level": false, "home_back": false, "fullad_interval": 45,
             "level_up_video": false,
             "balloon_show": {"begin_stage": 3, "end_stage": 20, "hard": 6}})",
         {false, false, false, 45, false},
         {3, 20, 6}},
        {R"({"fullad_interval": 60.0})", kDefaultFlags, {0, 80, 10}},
        {R"({"fullad_interval": "60"})", kDefaultFlags, {0, 80, 10}},
        {R"({"fullad_interval": 4294967295})", kDefaultFlags, {0, 80, 10}},
        {R"({"home_back": "false", "balloon_show": {"end_stage": true}})",
         kDefaultFlags,
         {0, 80, 10}},
        {R"({"balloon_show": {"begin_stage": -2, "end_stage": 2147483648}})",
         kDefaultFlags,
         {0, 80, 10}},
    };
    for (const Case& row : table) {
        // Each row starts from a new record, so no value can carry over from the row before.
        PlayerType record;
        EXPECT_TRUE(Utils::read(std::string(row.json), record)) << row.json;
        EXPECT_EQ(flags(record), row.flags) << row.json;
        EXPECT_EQ(window(record.balloonShow), row.balloon) << row.json;
    }
}

TEST(SDKConfigRecords, RefusedDocumentsLeaveEverythingAsItWas) {
    using namespace std::string_literals;
    // The s suffix keeps the whole literal, including bytes after a NUL. As plain C strings, the
    // two texts with a NUL would end right after the closing brace and be read as valid objects.
    for (const std::string& json :
         {"not json"s, "[]"s, "[{\"level_up\": false}]"s, "17"s, "\"{}\""s, ""s,
          "{\"level_up\": false"s, "null"s,
          // no JSON either, though RapidJSON alone reads the object in each
          "{\"level_up\": false}\0"s, "{\"level_up\": false}\0garbage"s,
          "\xBB\xBF{\"level_up\": false}"s, "\xEF{\"level_up\": false}"s}) {
        PlayerType player;
        // These three values differ from the defaults (true, 120 and 10), so a reader that reset
        // the record before it found the text unusable would be noticed.
        player.levelUp = false;
        player.fullAdInterval = 5;
        player.balloonShow.hard = 2;
        Utils::read(json, player);
        EXPECT_EQ(flags(player), Flags(false, true, true, 5, true)) << json;
        EXPECT_EQ(window(player.balloonShow), Window(0, 80, 2)) << json;

        DynamicDiff diff;
        Utils::read(json, diff);
        // The window has to stay at 5, 10, 0; a result of 0, 80, 0 would mean that the read
        // defaults had been applied to a refused document.
        EXPECT_EQ(window(diff), Window(5, 10, 0)) << json;
    }
}

TEST(SDKConfigRecords, ABalloonThatIsNotAnObjectKeepsItsEarlierValues) {
    PlayerType record;
    // Sets a window of 1, 2, 3, which no default could produce. The loop below then reuses this
    // record, so each document must also leave the values intact for the next one.
    ASSERT_TRUE(Utils::read(std::string(R"({"balloon_show": {"begin_stage": 1, "end_stage": 2,
                                            "hard": 3}})"),
                            record));
    for (const char* json : {R"({"balloon_show": null})", R"({"balloon_show": [1, 2, 3]})",
                             R"({"level_up": false})"}) {
        // A balloon_show that is null, an array or absent is no failure of the document, so the
        // read still returns true.
        EXPECT_TRUE(Utils::read(std::string(json), record)) << json;
        EXPECT_EQ(window(record.balloonShow), Window(1, 2, 3)) << json;
    }
}

TEST(SDKConfigRecords, DynamicDiffDocuments) {
    // An accepted object sets the absent members to the read defaults, so {} turns 5, 10, 0 into
    // 0, 80, 0, while an array or broken text leaves the record alone. In the third row 1.0 is not
    // an integer, so hard becomes 0 although 30 is taken.
    const std::vector<std::pair<const char*, Window>> table = {
        {"{}", {0, 80, 0}},
        {R"({"begin_stage": 3, "end_stage": 12, "hard": 2})", {3, 12, 2}},
        {R"({"hard": 1.0, "end_stage": 30})", {0, 30, 0}},
        {"[1, 2]", {5, 10, 0}},
        {"not json", {5, 10, 0}},
    };
    for (const auto& [json, expected] : table) {
        DynamicDiff record;
        Utils::read(std::string(json), record);
        EXPECT_EQ(window(record), expected) << json;
    }
}

TEST(SDKConfig, WithoutTheJavaSideTheReadDefaultsApply) {
    SDKConfig* config = SDKConfig::getInstance();
    ASSERT_EQ(config, SDKConfig::getInstance());
    // The expected difficulty window is 0, 80, 0 and not the initial 5, 10, 0, so this call has to
    // apply the read defaults even when no Java side supplies a document.
    config->parseConfigs();
    EXPECT_EQ(flags(config->playerType), kDefaultFlags);
    EXPECT_EQ(window(config->playerType.balloonShow), Window(0, 80, 10));
    EXPECT_EQ(window(config->dynamicDiff), Window(0, 80, 0));
}

// Every numeric knob of both documents at its extremes: inside its range a value is taken as it
// stands; outside it is clamped to the nearer end, and an integer too wide for 32 bits takes the
// default; each of those logs one line naming the document, the key and the value.
TEST(SDKConfigRecords, EveryNumericKnobKeepsWithinTheRangeTheGameCanUse) {
    // One row per number in the two documents. The two functions hide where the number lives, so
    // the loop below can treat a member of the nested balloon object like one at the top level.
    struct Knob {
        const char* document;  // "player_type" or "user_division"
        const char* key;       // as written in the log line
        KnobRange range;
        // Expected when the number is too wide for 32 bits or is not an integer; a value that is
        // merely out of range is clamped instead.
        int32_t fallback;
        // The document text with `value` (JSON number text) as this knob, and the value read.
        std::function<std::string(const std::string&)> json;
        std::function<int32_t(const std::string&)> read;
    };
    // Builds the text maker for a player_type knob. With begin_stage, true and the value 7 it
    // gives {"balloon_show": {"begin_stage": 7}}. The inner lambda captures by value because it
    // outlives this call inside the table.
    auto playerType = [](const char* key, bool balloon) {
        return [key, balloon](const std::string& value) {
            const std::string member = "\"" + std::string(key) + "\": " + value;
            return balloon ? "{\"balloon_show\": {" + member + "}}" : "{" + member + "}";
        };
    };
    auto userDivision = [](const char* key) {
        return [key](const std::string& value) {
            return "{\"" + std::string(key) + "\": " + value + "}";
        };
    };
    // Returns a reader for the member that the pointer selects. It fills a new record on each
    // call, so one value cannot influence the result of the next.
    auto readPlayer = [](int32_t PlayerType::*field) {
        return [field](const std::string& json) {
            PlayerType record;
            EXPECT_TRUE(Utils::read(json, record)) << json;
            return record.*field;
        };
    };
    auto readBalloon = [](int32_t Balloon::*field) {
        return [field](const std::string& json) {
            PlayerType record;
            EXPECT_TRUE(Utils::read(json, record)) << json;
            return record.balloonShow.*field;
        };
    };
    auto readDiff = [](int32_t DynamicDiff::*field) {
        return [field](const std::string& json) {
            DynamicDiff record;
            EXPECT_TRUE(Utils::read(json, record)) << json;
            return record.*field;
        };
    };
    // For balloon knobs the key column carries the dotted path that the log prints, while the text
    // maker takes the bare member name. A new knob needs both forms.
    const std::vector<Knob> knobs = {
        {"player_type", "fullad_interval", FULL_AD_INTERVAL_RANGE, 120,
         playerType("fullad_interval", false), readPlayer(&PlayerType::fullAdInterval)},
        {"player_type", "balloon_show.begin_stage", STAGE_RANGE, 0, playerType("begin_stage", true),
         readBalloon(&Balloon::beginStage)},
        {"player_type", "balloon_show.end_stage", STAGE_RANGE, 80, playerType("end_stage", true),
         readBalloon(&Balloon::endStage)},
        {"player_type", "balloon_show.hard", BALLOON_DELAY_RANGE, 10, playerType("hard", true),
         readBalloon(&Balloon::hard)},
        {"user_division", "begin_stage", STAGE_RANGE, 0, userDivision("begin_stage"),
         readDiff(&DynamicDiff::beginStage)},
        {"user_division", "end_stage", STAGE_RANGE, 80, userDivision("end_stage"),
         readDiff(&DynamicDiff::endStage)},
        {"user_division", "hard", DIFFICULTY_SHIFT_RANGE, 0, userDivision("hard"),
         readDiff(&DynamicDiff::hard)},
    };
    for (const Knob& knob : knobs) {
        // Failures inside the loop come from shared lines, so the trace adds which knob was being
        // tried.
        SCOPED_TRACE(std::string(knob.document) + " " + knob.key);
        // The defaults themselves are inside the range.
        EXPECT_GE(knob.fallback, knob.range.low);
        EXPECT_LE(knob.fallback, knob.range.high);
        // The rows are built per knob from its range. The INT_MIN and INT_MAX rows expect a clamp
        // and a log line, so they hold only for ranges that stop short of both ends of int. The
        // row of -100 adapts: it is kept if the range reaches that low, otherwise it is clamped
        // and logged.
        const struct {
            // Has to be wider than int, as some rows lie just outside it; the LL suffixes make
            // those sums run in 64 bits, where INT_MAX + 1 does not overflow.
            long long value;
            int32_t expected;
            bool logged;
        } rows[] = {
            {knob.range.low, knob.range.low, false},
            {knob.range.high, knob.range.high, false},
            {knob.range.low - 1LL, knob.range.low, true},
            {knob.range.high + 1LL, knob.range.high, true},
            {-100, std::max(-100, knob.range.low), -100 < knob.range.low},
            {INT_MIN, knob.range.low, true},
            {INT_MAX, knob.range.high, true},
            {INT_MAX + 1LL, knob.fallback, true},
            {INT_MIN - 1LL, knob.fallback, true},
            {LLONG_MIN, knob.fallback, true},
        };
        for (const auto& row : rows) {
            const std::string value = std::to_string(row.value);
            const std::string json = knob.json(value);
            // The capture encloses just the read, so whatever lands in the log comes from this one
            // value. It has to be closed before the next one is opened.
            testing::internal::CaptureStderr();
            const int32_t got = knob.read(json);
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_EQ(got, row.expected) << json;
            if (!row.logged) {
                EXPECT_EQ(log, "") << json;
                continue;
            }
            // One line, naming the document, the key and the value.
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
            // The value must appear as written in the document, not as clamped, for example:
            // remote config "user_division": "hard" -100, followed by a space.
            const std::string named = "remote config \"" + std::string(knob.document) + "\": \"" +
                                      knob.key + "\" " + value + " ";
            // Searching backwards from position 0 can match only at the start, so this is a test
            // for the prefix.
            EXPECT_EQ(log.rfind(named, 0), 0u) << log;
        }
        // A number of another kind is a missing key, quietly: the default.
        testing::internal::CaptureStderr();
        // An exponent makes 1e9 a floating-point number for RapidJSON, so it is neither clamped
        // nor logged although it would fit an int.
        EXPECT_EQ(knob.read(knob.json("1e9")), knob.fallback);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

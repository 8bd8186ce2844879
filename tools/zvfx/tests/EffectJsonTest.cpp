#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleFileWriter.h"
#include "tests/particle/ParticleFixtures.h"
#include "tools/zvfx/EffectJson.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing fixture shows up later as a
// failed parse in compile.
std::string readFixture(const char* name) {
    std::ifstream in(std::string(ZVFX_FIXTURES) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `version` is filled by the parse and then read by the writer, so the two calls must stay in this
// order. The checks are EXPECT because ASSERT returns without a value and does not compile in a
// function that returns one; after a failure the caller still gets whatever bytes there are.
std::vector<uint8_t> compile(const std::string& json, int& version) {
    ExtendParticleDataManager m;
    std::string error;
    EXPECT_TRUE(effectsFromJson(json, m, version, error)) << error;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(writeParticleFile(m, version, bytes, error)) << error;
    return bytes;
}

// The description is written with the version the loaded file carries, so compiling it again
// targets the same format. A failed load gives an empty string instead of a null dereference.
std::string decompile(const std::vector<uint8_t>& bytes) {
    auto m = fixtures::load(bytes);
    EXPECT_TRUE(m);
    return m ? effectsToJson(*m, m->version) : std::string();
}

TEST(EffectJson, CompileLoadDecompileRoundTripsExactly) {
    int version = 0;
    std::vector<uint8_t> first = compile(readFixture("all_sections.json"), version);
    EXPECT_EQ(version, 106);
    std::string description = decompile(first);
    std::vector<uint8_t> second = compile(description, version);
    EXPECT_EQ(second, first);
    EXPECT_EQ(decompile(second), description);
}

TEST(EffectJson, TheDescriptionShowsWhatTheFixtureSays) {
    int version = 0;
    auto m = fixtures::load(compile(readFixture("all_sections.json"), version));
    ASSERT_TRUE(m);
    // A name path joins group, layer, emitter and child emitters with backslashes, which is why
    // names themselves may not contain one.
    const ExtendParticleData* burst = m->getParticleDataByNamePath("merge\\sparks\\burst");
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->blendFunc, engine::BlendFunc::ADDITIVE);
    EXPECT_FLOAT_EQ(burst->duration, 0.6f);
    EXPECT_EQ(burst->timeLines.size(), 5u);
    EXPECT_EQ(burst->emitterEvents[0].text2, "sound/pop.ogg");
    // Fields left out keep the record's defaults; blending defaults to premultiplied alpha.
    const ExtendParticleData* trail = m->getParticleDataByNamePath("merge\\sparks\\burst\\trail");
    ASSERT_TRUE(trail);
    EXPECT_TRUE(trail->loopForever);
    EXPECT_EQ(trail->totalParticles, 20);
    EXPECT_EQ(trail->blendFunc, engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(
        m->groups.at("merge").layers.at("sparks").emitters.at("burst").children.at("trail").zOrder,
        -1);
    // A zone point packs two 16-bit coordinates into one number: 16 in the upper half and 0 in the
    // lower give 0x100000. Hence the 0 .. 65535 range demanded of zone points in the error cases
    // below.
    EXPECT_EQ(m->customZones.at("ring").points[1], (16u << 16) | 0u);
    EXPECT_EQ(m->packs.at("atlas").frames.at("star")[1], engine::Rect(32, 0, 32, 32));
    EXPECT_EQ(m->paths.at("rise").points[1].events[0].text2, "sound/whoosh.ogg");
}

TEST(EffectJson, EveryVersionRoundTripsThroughTheDescription) {
    ExtendParticleDataManager full;
    fixtures::fillFullManager(full);
    for (int version = 100; version <= 106; ++version) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(writeParticleFile(full, version, bytes, error)) << error;
        std::string description = decompile(bytes);
        // Starts at 0, outside the valid versions, so the check after compile passes only if the
        // parse set it. For 100 to 105 the number must come from the description, since the
        // default is 106.
        int described = 0;
        EXPECT_EQ(compile(description, described), bytes);
        EXPECT_EQ(described, version);
    }
}

TEST(EffectJson, FloatsPrintInTheirShortestExactForm) {
    ExtendParticleDataManager m;
    m.paths["p"].offset = {0.1f, -2.5f, 1e-5f};
    m.paths["p"].offsetVar = {100, 1234567, 0.333333343f};
    // 0.33333334 has the fewest digits that still read back as the same float; 0.3333333 would
    // land on the neighbouring one.
    std::string json = effectsToJson(m, 106);
    EXPECT_NE(json.find("\"offset\": [0.1, -2.5, 1e-05]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"offsetVar\": [100, 1234567, 0.33333334]"), std::string::npos) << json;
}

TEST(EffectJson, BadDescriptionsNameThePlace) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"{", "line 1, column 2"},
        {"[]", "(top level): expected an object"},
        {R"({"colour": 1})", "(top level): unknown key \"colour\""},
        {R"({"version": 99})", "version: 99 is outside 100 .. 106"},
        {R"({"groups": [{"name": "g", "zOrder": 1.5}]})", "groups[0].zOrder: expected an integer"},
        {R"({"groups": [{"position": [0, 0]}]})", "groups[0]: \"name\" is missing"},
        {R"({"groups": [{"name": "g", "layers": [{"name": "l", "emitters": [{"name": "e", "position": [1]}]}]}]})",
         "groups[0].layers[0].emitters[0].position: expected an array of 2 numbers"},
        {R"({"records": [{"note": ""}]})", "records[0]: \"namePath\" is missing"},
        {R"({"groups": [{"name": "a\\b"}]})",
         "groups[0].name: names in the tree cannot contain a backslash"},
        {R"({"records": [{"namePath": "a", "emitterMode": 300}]})",
         "records[0].emitterMode: 300 is outside -128 .. 127"},
        {R"({"records": [{"namePath": "a", "timeLines": {"Lif": {}}}]})",
         "records[0].timeLines.Lif: unknown time-line type"},
        {R"({"records": [{"namePath": "a", "blendSource": "SRC_ALFA"}]})",
         "records[0].blendSource: unknown blend factor name"},
        {R"({"records": [{"namePath": "a", "duration": 1e12}]})",
         "records[0].duration: the file cannot store this number"},
        {R"({"records": [{"namePath": "a", "loopForever": 1}]})",
         "records[0].loopForever: expected true or false"},
        {R"({"packs": [{"name": "p", "frames": {"a": [[0, -1, 2, 2]]}}]})",
         "packs[0].frames.a[0][1]: -1 is outside 0 .. 65535"},
        {R"({"zones": [{"name": "z", "points": [[70000, 0]]}]})",
         "zones[0].points[0][0]: 70000 is outside 0 .. 65535"},
        {R"({"paths": [{"name": "p", "points": [{"events": [{"time": 1}]}]}]})",
         "paths[0].points[0].events[0]: unknown key \"time\""},
        {R"({"records": [{"namePath": "a", "emitterEvents": [{"time": 50}, {"time": 50}, {"time": 12.5}]}]})",
         "records[0].emitterEvents[2].time: 12.5 comes before the 50 of the event above"},
        {R"({"records": [{"namePath": "a", "particleEvents": [{"time": 100}, {"time": 0}]}]})",
         "records[0].particleEvents[1].time: 0 comes before the 100"},
    };
    for (const auto& c : cases) {
        ExtendParticleDataManager m;
        int version = 0;
        std::string error;
        EXPECT_FALSE(effectsFromJson(c.json, m, version, error)) << c.json;
        // Matches a part of the message, so the cases list only the place and the reason, not the
        // full wording.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
        // A refused description must leave groups and records empty, even where the mistake comes
        // after a valid group name.
        EXPECT_TRUE(m.groups.empty() && m.emitterData.empty());
    }
}

TEST(EffectJson, NestingDeeperThanTheFileAllowsIsRefused) {
    std::string emitters = "[]";
    // Each pass wraps the text so far as the children of a new emitter, so 65 passes give 65
    // levels, one more than allowed.
    for (int i = 0; i < 65; ++i) emitters = R"([{"name": "e", "children": )" + emitters + "}]";
    std::string json =
        R"({"groups": [{"name": "g", "layers": [{"name": "l", "emitters": )" + emitters + "}]}]}";
    ExtendParticleDataManager m;
    int version = 0;
    std::string error;
    EXPECT_FALSE(effectsFromJson(json, m, version, error));
    EXPECT_NE(error.find("nest at most 64"), std::string::npos) << error;
}

TEST(EffectJson, DifferencesAreFoundByPlace) {
    // Numbers compare by value, so 2 and 2.0 are no difference.
    EXPECT_EQ(firstDifference(R"({"a": [1, {"b": 2}]})", R"({"a": [1, {"b": 2.0}]})"), "");
    EXPECT_EQ(firstDifference(R"({"a": [1, {"b": 2}]})", R"({"a": [1, {"b": 3}]})"), "a[1].b");
    // A member present on one side only is reported at the object that should hold it, here the
    // root, not under its own name.
    EXPECT_EQ(firstDifference(R"({"a": 1})", R"({"a": 1, "c": 2})"), "(top level)");
}

}  // namespace

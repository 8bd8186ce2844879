// The JSON skeleton reader: a good file with its lengths scaled, and a table of broken files,
// each refused with a message naming the file and the element at fault.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "SkeletonFixtures.h"
#include "skeleton/SkeletonJson.h"

using skeleton::Atlas;
using skeleton::SkeletonJson;

namespace {

// Parses the fixture text in memory; "arm.atlas" is just the name used in messages and no file is
// opened. A failure is reported with EXPECT because the ASSERT macros return without a value and
// cannot be used in a function that returns one.
Atlas armAtlas() {
    Atlas atlas;
    std::string error;
    EXPECT_TRUE(atlas.parse(skeleton_fixtures::armAtlas(), "arm.atlas", error)) << error;
    return atlas;
}

// The arm skeleton with `from` replaced by `to` (which must occur).
std::string armWith(const std::string& from, const std::string& to) {
    std::string text = skeleton_fixtures::armSkeleton();
    // Only the first match is replaced, so `from` has to be long enough to reach the intended
    // place. For example "name": "lower" with its closing quote finds the bone and not
    // "lowerSlot".
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT does not stop the function, and replace() at npos would throw std::out_of_range. When
    // `from` is not found the text goes back unchanged and the failure is already recorded.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Reads at scale 2 rather than 1, so that a length the reader forgot to scale, or a value it
// scaled by mistake, shows up as a wrong number.
TEST(SkeletonJson, ReadsBonesSlotsAttachmentsAndAnimationsAtTheirScale) {
    std::string error;
    auto data =
        SkeletonJson::parse(skeleton_fixtures::armSkeleton(), "arm.json", armAtlas(), 2.0f, error);
    ASSERT_NE(data, nullptr) << error;
    EXPECT_EQ(data->name, "arm");
    ASSERT_EQ(data->bones.size(), 3u);
    // Parents are stored as indices into the bone list, in file order: "lower" is bone 2 and its
    // parent "upper" is bone 1.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[1].x, 20);  // 10 at scale 2
    ASSERT_EQ(data->slots.size(), 2u);
    const skeleton::SlotData& lower = data->slots[1];
    EXPECT_EQ(lower.bone, 2);
    // The slot colour is "ff000080"; its last two digits are the alpha, 0x80 = 128 of 255.
    EXPECT_NEAR(lower.color.a, 128 / 255.0f, 1e-6);
    ASSERT_EQ(lower.attachments.size(), 2u);
    // "bar" takes the region's size (32 x 8), doubled; "block" its own 8 x 8, doubled.
    EXPECT_FLOAT_EQ(lower.attachments[0].width, 64);
    EXPECT_FLOAT_EQ(lower.attachments[0].height, 16);
    EXPECT_FLOAT_EQ(lower.attachments[1].width, 16);
    // An index into the slot's attachments, not a name: the setup attachment "bar" is the first
    // one listed.
    EXPECT_EQ(lower.setupAttachment, 0);
    // Texture coordinates of bar: x 16..48 of 64, y 0..8 of 32 (v down the texture).
    EXPECT_FLOAT_EQ(lower.attachments[0].u[0], 0.25f);
    // The left edge is 16 / 64 = 0.25 and the right edge 48 / 64 = 0.75. These are fractions of
    // the texture, so the skeleton's scale of 2 must not change them.
    EXPECT_FLOAT_EQ(lower.attachments[0].u[3], 0.75f);
    // The bottom edge of bar is at y 8 in the picture, 8 / 32 = 0.25, and the top edge at y 0.
    EXPECT_FLOAT_EQ(lower.attachments[0].v[0], 0.25f);  // bottom-left
    EXPECT_FLOAT_EQ(lower.attachments[0].v[3], 0.0f);   // top-right
    const skeleton::Animation* swing = data->findAnimation("swing");
    ASSERT_NE(swing, nullptr);
    EXPECT_FLOAT_EQ(swing->duration, 1.0f);  // the last key
    // "still" has no keys to take a length from, so its duration is the one written in the file.
    EXPECT_FLOAT_EQ(data->findAnimation("still")->duration, 0.5f);
    EXPECT_EQ(data->findAnimation("walk"), nullptr);
    // Key translations scale with the skeleton, scale keys do not.
    for (const skeleton::CurveTimeline& c : swing->curves) {
        // Values lie flat as x, y pairs, one pair per key, so values[2] is the x of the second
        // key: 30 in the file, 60 at scale 2.
        if (c.kind == skeleton::CurveTimeline::Kind::TRANSLATE) {
            EXPECT_FLOAT_EQ(c.values[2], 60);
        }
        // The second scale key has x = 2. It is a factor and not a length, so it stays 2.
        if (c.kind == skeleton::CurveTimeline::Kind::SCALE) {
            EXPECT_FLOAT_EQ(c.values[2], 2);
        }
    }
}

TEST(SkeletonJson, BrokenFilesAreRefusedWithFileAndElement) {
    const struct {
        // A std::string because armWith() builds the text at run time and the row has to own it.
        std::string text;
        const char* message;
    } cases[] = {
        {"", "arm.json:1: not valid JSON"},
        {"{\n\"version\": 1,\n\"bones\": [ }", "arm.json:3: not valid JSON"},
        {"[]", "arm.json: the top level must be an object"},
        {std::string(200000, '['), "arm.json:1: not valid JSON"},
        {armWith("\"version\": 1", "\"version\": 7"), "version 7 is not supported"},
        {armWith("\"version\": 1", "\"version\": \"1\""), "\"version\" must be an integer"},
        {armWith("\"version\": 1,", ""), "missing \"version\""},
        {"{\"version\": 1, \"bones\": []}", "\"bones\" must be a non-empty array"},
        {armWith("\"name\": \"upper\", \"parent\": \"root\"",
                 "\"name\": \"upper\", \"parent\": \"lower\""),
         "bones[1] \"upper\": parent \"lower\" is not a bone listed before it"},
        {armWith("\"name\": \"lower\"", "\"name\": \"upper\""),
         "bones[2] \"upper\": a second bone of that name"},
        {armWith("\"x\": 10 }", "\"x\": \"10\" }"), "bones[1] \"upper\": \"x\" must be a number"},
        {armWith("\"x\": 10 }", "\"x\": 1e300 }"), "\"x\" is out of range"},
        {armWith("\"x\": 10 }", "\"scalex\": 2 }"),
         "bones[1] \"upper\": unknown member \"scalex\""},
        {armWith("{ \"name\": \"root\" }", "{ \"parent\": \"root\" }"),
         "bones[0]: missing \"name\""},
        {armWith("\"bone\": \"upper\"", "\"bone\": \"elbow\""),
         "slots[0] \"upperSlot\": bone \"elbow\" is not defined"},
        {armWith("\"color\": \"ff000080\", \"attachment\"", "\"color\": \"red\", \"attachment\""),
         "slots[1] \"lowerSlot\": colour \"red\" is not RRGGBBAA"},
        {armWith("\"color\": \"ff000080\", \"attachment\"",
                 "\"color\": \"ff0000zz\", \"attachment\""),
         "is not hexadecimal"},
        {armWith("\"bone\": \"upper\",", "\"bone\": \"upper\", \"blend\": \"screen\","),
         "blend \"screen\" is neither"},
        {armWith("\"attachment\": \"block\",", "\"attachment\": \"plate\","),
         "slots[0] \"upperSlot\": attachment \"plate\" is not one of the slot's"},
        {armWith("\"block\": {} }", "\"block\": { \"region\": \"plate\" } }"),
         "slots[0] \"upperSlot\" attachment \"block\": region \"plate\" is not in the atlas"},
        {armWith("\"width\": 8", "\"width\": 0"), "width and height must be positive"},
        {armWith("\"upper\": { \"rotate\"", "\"elbow\": { \"rotate\""),
         "animation \"swing\" bone \"elbow\": no such bone"},
        {armWith("\"upper\": { \"rotate\"", "\"upper\": { \"shear\""),
         "animation \"swing\" bone \"upper\": unknown timeline \"shear\""},
        {armWith("{ \"time\": 1, \"angle\": 90 }", "{ \"time\": 0, \"angle\": 90 }"),
         "bone \"upper\" rotate[1]: keys must be in strictly ascending time order"},
        {armWith("{ \"time\": 0, \"angle\": 0 }", "{ \"time\": -1, \"angle\": 0 }"),
         "rotate[0]: \"time\" must not be negative"},
        {armWith("{ \"time\": 0, \"angle\": 0 }", "{ \"angle\": 0 }"),
         "rotate[0]: missing \"time\""},
        {armWith("\"rotate\": [ { \"time\": 0, \"angle\": 0 }, { \"time\": 1, \"angle\": 90 } ]",
                 "\"rotate\": []"),
         "rotate: must be a non-empty array of keys"},
        {armWith("{ \"time\": 0, \"angle\": 0 }", "{ \"time\": 0, \"angel\": 0 }"),
         "unknown member \"angel\""},
        {armWith("\"lowerSlot\": {", "\"sideSlot\": {"),
         "animation \"swing\" slot \"sideSlot\": no such slot"},
        {armWith("\"attachment\": [", "\"visible\": ["), "unknown timeline \"visible\""},
        {armWith("\"name\": null", "\"name\": \"hand\""),
         "attachment[2]: attachment \"hand\" is not one of the slot's"},
        {armWith("{ \"time\": 0.75, \"name\": null }", "{ \"time\": 0.75 }"),
         "attachment[2]: missing \"name\""},
        {armWith("\"color\": \"0000ffff\"", "\"color\": 255"), "a colour must be a string"},
        {armWith("\"duration\": 0.5", "\"duration\": 0.5, \"loop\": true"),
         "animation \"still\": unknown member \"loop\""},
        {armWith("\"still\": { \"duration\": 0.5 }", "\"swing\": { \"duration\": 0.5 }"),
         "animation \"swing\": defined twice"},
        {armWith("\"swing\": {", "\"swing\": { \"duration\": 0.5,"),
         "\"duration\" 0.500000 ends before the last key at 1.000000"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The atlas and the scale are good in every row, which leaves the JSON text as the only
        // cause of a refusal.
        auto data = SkeletonJson::parse(c.text, "arm.json", armAtlas(), 1.0f, error);
        EXPECT_EQ(data, nullptr) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
        // rfind() with position 0 can match only at the very start, so this checks that the
        // message begins with the file name, also for rows whose expected text leaves it out.
        EXPECT_EQ(error.rfind("arm.json", 0), 0u) << error;
    }
}

TEST(SkeletonJson, AScaleThatIsNotPositiveIsRefused) {
    // NaN has its own place in the list because every ordered comparison with it is false: a test
    // for scale <= 0 alone would let it through.
    for (float scale : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        std::string error;
        // The skeleton and atlas are both valid here, so the scale is the only thing left to
        // refuse.
        EXPECT_EQ(SkeletonJson::parse(skeleton_fixtures::armSkeleton(), "arm.json", armAtlas(),
                                      scale, error),
                  nullptr);
        EXPECT_NE(error.find("arm.json: the scale"), std::string::npos) << error;
    }
}

// The first call has a good atlas and lacks only the skeleton; the second lacks both. With both
// missing the message is expected to name the atlas, so the order in which the two files are
// reported is fixed here.
TEST(SkeletonJson, MissingFilesAreNamed) {
    std::string atlas = skeleton_fixtures::writeText("only.atlas", skeleton_fixtures::armAtlas());
    std::string error;
    EXPECT_EQ(
        SkeletonJson::loadFiles(skeleton_fixtures::folder() + "nowhere.json", atlas, 1, error),
        nullptr);
    EXPECT_NE(error.find("nowhere.json: cannot open the skeleton file"), std::string::npos)
        << error;
    EXPECT_EQ(SkeletonJson::loadFiles(skeleton_fixtures::folder() + "nowhere.json",
                                      skeleton_fixtures::folder() + "nowhere.atlas", 1, error),
              nullptr);
    // `error` still held the skeleton's message before the second call, so finding the atlas's
    // name shows that it was written anew.
    EXPECT_NE(error.find("nowhere.atlas: cannot open the atlas file"), std::string::npos) << error;
}

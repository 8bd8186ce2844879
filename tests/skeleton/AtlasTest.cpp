// The atlas text reader: regions of a good file, the texture beside the atlas, and one clear
// message with the file and line for each kind of broken file.
#include <gtest/gtest.h>

#include <string>

#include "SkeletonFixtures.h"
#include "skeleton/Atlas.h"

using skeleton::Atlas;

// The text goes through a real file because the texture path is built from the atlas's own folder:
// "arm.png" is expected back as folder() + "arm.png". The test writes no picture, so the expected
// 64 x 32 comes from the texture line.
TEST(Atlas, ReadsTheTextureAndEveryRegion) {
    std::string path = skeleton_fixtures::writeText("good.atlas", skeleton_fixtures::armAtlas());
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.loadFile(path, error)) << error;
    EXPECT_EQ(atlas.getTextureName(), "arm.png");
    EXPECT_EQ(atlas.getTexturePath(), skeleton_fixtures::folder() + "arm.png");
    EXPECT_EQ(atlas.getTextureWidth(), 64);
    EXPECT_EQ(atlas.getTextureHeight(), 32);
    ASSERT_EQ(atlas.getRegions().size(), 2u);
    const skeleton::AtlasRegion* bar = atlas.findRegion("bar");
    // A missing region must end the test here, since the lines below read through the pointer.
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->x, 16);
    EXPECT_EQ(bar->y, 0);
    EXPECT_EQ(bar->width, 32);
    EXPECT_EQ(bar->height, 8);
    EXPECT_EQ(atlas.findRegion("nothing"), nullptr);
}

// The comment and the empty line stand before "atlas 1", so the rule that the version comes first
// counts only lines with content. The region line ends in blanks and a carriage return, which must
// not be taken as part of the height or as an extra field.
TEST(Atlas, WindowsLineEndsAndCommentsAreAccepted) {
    Atlas atlas;
    std::string error;
    EXPECT_TRUE(
        atlas.parse("# made elsewhere\r\n\r\natlas 1\r\ntexture t.png 8 8\r\n"
                    "  region a 0 0 8 8   \r\n",
                    "crlf.atlas", error))
        << error;
    EXPECT_NE(atlas.findRegion("a"), nullptr);
}

TEST(Atlas, BrokenFilesAreRefusedWithFileLineAndReason) {
    const struct {
        const char* text;
        // Matched as a substring, so a row may leave out the file and line and give only the
        // reason.
        const char* message;
    } cases[] = {
        {"", "bad.atlas:0: empty atlas"},
        {"texture t.png 8 8\n", "bad.atlas:1: the first line must be \"atlas <version>\""},
        {"atlas 2\n", "bad.atlas:1: atlas version 2 is not supported"},
        {"atlas one\n", "bad.atlas:1: the first line must be"},
        {"atlas 1\n", "no texture line"},
        {"atlas 1\ntexture t.png 8 8\n", "no regions"},
        {"atlas 1\nregion a 0 0 1 1\n", "bad.atlas:2: region before the texture line"},
        {"atlas 1\ntexture t.png 8\n", "bad.atlas:2: expected \"texture <file> <width> <height>\""},
        {"atlas 1\ntexture t.png 0 8\n", "bad.atlas:2: texture size 0 x 8 is out of range"},
        {"atlas 1\ntexture t.png 99999 8\n", "out of range"},
        {"atlas 1\ntexture t.png 8 8\ntexture u.png 8 8\n", "bad.atlas:3: a second texture line"},
        {"atlas 1\ntexture t.png 8 8\nregion a 0 0 4\n", "bad.atlas:3: expected \"region <name>"},
        {"atlas 1\ntexture t.png 8 8\nregion a 0 0 4 4 extra\n", "expected \"region <name>"},
        {"atlas 1\ntexture t.png 8 8\nregion a 0 0 4x 4\n", "expected \"region <name>"},
        {"atlas 1\ntexture t.png 8 8\nregion a 0 0 0 4\n", "region \"a\" has an empty rectangle"},
        {"atlas 1\ntexture t.png 8 8\nregion a 6 0 4 4\n", "region \"a\" lies outside the 8 x 8"},
        {"atlas 1\ntexture t.png 8 8\nregion a -1 0 4 4\n", "lies outside"},
        {"atlas 1\ntexture t.png 8 8\nregion a 0 0 4 4\nregion a 4 4 4 4\n",
         "bad.atlas:4: region \"a\" is defined twice"},
        {"atlas 1\ntexture t.png 8 8\nframe a 0 0 4 4\n", "bad.atlas:3: unknown line \"frame\""},
    };
    for (const auto& c : cases) {
        // A new atlas and error for each row, so that no region or message carries over from the
        // row before.
        Atlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.parse(c.text, "bad.atlas", error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
        EXPECT_TRUE(atlas.getRegions().empty());
    }
}

// Only the end of the path is compared, so the test does not depend on where the temporary folder
// lies.
TEST(Atlas, AMissingFileIsNamed) {
    Atlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.loadFile(skeleton_fixtures::folder() + "absent.atlas", error));
    EXPECT_NE(error.find("absent.atlas: cannot open"), std::string::npos) << error;
}

// zv_skeleton_art, the bolt's picture and atlas writer: the same bytes on every run as in the
// build's Resources, an atlas whose regions fit its picture, and refusals that name the problem.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "SkeletonFixtures.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "skeleton/Atlas.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string resources() {
    return engine::FileUtils::resourceRoot();
}

// Runs the tool with `arguments`; returns its exit status and puts its stderr into `output`.
int runTool(const std::string& arguments, std::string& output) {
    const std::string log = skeleton_fixtures::folder() + "tool.log";
    const std::string command = std::string(ZV_SKELETON_ART) + " " + arguments + " 2>" + log;
    int status = std::system(command.c_str());
    output = readAll(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(BoltArtTool, WritesTheSameFilesAsTheBuildOnEveryRun) {
    ASSERT_FALSE(resources().empty());
    const std::string out = skeleton_fixtures::folder() + "art_run";
    std::string output;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(runTool("--out " + out, output), 0) << output;
        for (const char* name : {"shandian.png", "shandian.atlas"}) {
            std::string built = readAll(resources() + "/spine/" + name);
            ASSERT_FALSE(built.empty()) << name;
            EXPECT_EQ(readAll(out + "/" + name), built) << name << " differs on run " << run;
        }
    }
}

TEST(BoltArtTool, TheAtlasDescribesItsPicture) {
    skeleton::Atlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.loadFile(resources() + "/spine/shandian.atlas", error)) << error;
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(atlas.getTexturePath()));
    EXPECT_EQ(picture.getWidth(), atlas.getTextureWidth());
    EXPECT_EQ(picture.getHeight(), atlas.getTextureHeight());
    for (const char* region : {"bolt_1", "bolt_2", "bolt_3", "bolt_4", "glow"}) {
        const skeleton::AtlasRegion* r = atlas.findRegion(region);
        ASSERT_NE(r, nullptr) << region;
        EXPECT_EQ(r->height, 512) << region;  // the bolt's length in pixels
        // The side columns are clear, so neighbouring regions never bleed into each other.
        for (int y = 0; y < r->height; y += 7) {
            for (int x : {r->x, r->x + r->width - 1}) {
                const uint8_t* p = picture.getData() +
                                   (static_cast<size_t>(r->y + y) * picture.getWidth() + x) * 4;
                EXPECT_LT(p[3], 8) << region << " at " << x << "," << y;
            }
        }
    }
}

TEST(BoltArtTool, BadOptionsAndUnwritableFoldersAreRefused) {
    std::string output;
    EXPECT_NE(runTool("", output), 0);
    EXPECT_NE(output.find("usage: zv_skeleton_art --out FOLDER"), std::string::npos) << output;
    EXPECT_NE(runTool("--size 4", output), 0);
    EXPECT_NE(output.find("unknown option --size"), std::string::npos) << output;
    // A file where the output folder should be.
    const std::string blocker = skeleton_fixtures::writeText("blocker", "not a folder");
    EXPECT_NE(runTool("--out " + blocker, output), 0);
    EXPECT_NE(output.find("blocker"), std::string::npos) << output;
}

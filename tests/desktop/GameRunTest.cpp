// The game as `zorvane --headless` plays it, each run a process of its own on a fresh data
// folder: scripted shots on the real game scene repeat exactly for a seed (the last frames are
// the same bytes) and differ for another seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

// The last frame of a run with `seed`, as PNG bytes ("" when the run failed).
std::string run(uint32_t seed) {
    testing_support::TempFolder data;
    const std::string shot = data.path() + "/last.png";
    const std::string command =
        "ZORVANE_DATA_DIR='" + data.path() + "' '" ZV_ZORVANE_EXE "' --headless --shots 6 --seed " +
        std::to_string(seed) + " --screenshot '" + shot + "' > '" + data.path() + "/out.txt'";
    if (std::system(command.c_str()) != 0) return "";
    std::ifstream in(shot, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(GameRun, ScriptedShotsOfTheGameRepeatForTheirSeed) {
    const std::string first = run(5);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(5), first);
    EXPECT_NE(run(6), first);
}

// A returning player's process starts on the loading scene, whose texts are the first the game
// draws: their font must be known by then, not only once the game scene registers it.
TEST(GameRun, AReturningPlayersLoadingSceneFindsItsFont) {
    testing_support::TempFolder data;
    const std::string exe =
        "ZORVANE_DATA_DIR='" + data.path() + "' '" ZV_ZORVANE_EXE "' --headless";
    ASSERT_EQ(std::system((exe + " --frames 5 --no-screenshot > /dev/null 2>&1").c_str()), 0);
    const std::string log = data.path() + "/second.txt";
    ASSERT_EQ(std::system((exe + " --frames 30 --no-screenshot > '" + log + "' 2>&1").c_str()), 0);
    std::ifstream in(log);
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(out.find("cannot open the file"), std::string::npos) << out;
}

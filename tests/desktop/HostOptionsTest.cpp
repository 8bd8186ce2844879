// The host's command line: what each option sets, and the errors that name what is wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/host/HeadlessRun.h"
#include "desktop/host/HostOptions.h"
#include "desktop/host/HostSetup.h"
#include "desktop/host/WindowHost.h"

using desktop::HostOptions;
using desktop::JvmChoice;
using desktop::parseHostOptions;
using desktop::SceneChoice;

namespace {

// The arguments as one label for failure messages: "[--a][b]".
std::string shown(const std::vector<std::string>& args) {
    // The brackets make blanks and empty arguments visible: the pair "--seed", " 1" is shown as
    // [--seed][ 1].
    std::string text;
    for (const auto& a : args) text += "[" + a + "]";
    return text;
}

// The arguments are refused with an error that contains `mentions`.
void expectRefused(const std::vector<std::string>& args, const std::string& mentions) {
    // Both checks are EXPECTs, so one wrongly accepted row of a table does not hide the rows after
    // it. `mentions` is searched as a plain part of the error, which leaves the rest of the
    // wording free.
    auto r = parseHostOptions(args);
    EXPECT_FALSE(r.ok) << shown(args);
    EXPECT_NE(r.error.find(mentions), std::string::npos) << shown(args) << " -> " << r.error;
}

}  // namespace

// Values are given both as the next argument and after "=", since the parser takes either form.
// The seed is the largest 32-bit unsigned number, and the screenshot path keeps its blank because
// the arguments arrive already split.
TEST(HostOptions, EachOptionSetsItsField) {
    auto r = parseHostOptions({"--headless", "--size", "1080x2400", "--frames=30", "--seed",
                               "4294967295", "--screenshot", "/tmp/a b.png", "--no-jvm",
                               "--resources", "build/test/Resources"});
    ASSERT_TRUE(r.ok) << r.error;
    const HostOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 1080);
    EXPECT_EQ(o.height, 2400);
    EXPECT_EQ(o.frames, 30);
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.screenshot, "/tmp/a b.png");
    EXPECT_EQ(o.jvm, JvmChoice::OFF);
    EXPECT_EQ(o.resources, "build/test/Resources");

    auto bare = parseHostOptions(std::vector<std::string>{});
    ASSERT_TRUE(bare.ok);
    EXPECT_FALSE(bare.options.headless);
    // -1 stands for "not given", here and for the shots, because 0 is a value a caller may ask
    // for. The frame count depends on the difference: no shots option gives 600 frames, while
    // --shots=0 gives 120.
    EXPECT_EQ(bare.options.frames, -1);
    EXPECT_FALSE(bare.options.hasSeed);
    EXPECT_EQ(bare.options.jvm, JvmChoice::DEFAULT);
    EXPECT_EQ(bare.options.scene, SceneChoice::DEFAULT);
    EXPECT_EQ(bare.options.shots, -1);
    EXPECT_TRUE(parseHostOptions({"-h"}).options.help);
    EXPECT_EQ(parseHostOptions({"--frames", "0"}).options.frames, 0);
}

TEST(HostOptions, BadOptionsAreErrorsNamingThem) {
    // The rows go by kind: unknown words, missing or malformed values, numbers out of range, and
    // options that exclude each other. "0x1280" is a width of 0 and not a hexadecimal number,
    // 4294967296 is one more than a 32-bit seed can hold, and " 1" is refused for its leading
    // blank, which many number parsers would skip. An empty value as in "--frames=" is an error
    // too. When two options contradict each other, the error has to name the later one in the
    // first three such pairs.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"headless"}, "headless"},
        {{"--size"}, "--size"},
        {{"--size", "720"}, "720"},
        {{"--size", "720x"}, "720x"},
        {{"--size", "0x1280"}, "0x1280"},
        {{"--size", "-720x1280"}, "-720x1280"},
        {{"--size", "9000x100"}, "9000x100"},
        {{"--frames"}, "--frames"},
        {{"--frames", "-1"}, "-1"},
        {{"--frames", "12abc"}, "12abc"},
        {{"--frames", "99999999999"}, "99999999999"},
        {{"--frames="}, "--frames"},
        {{"--seed", "4294967296"}, "4294967296"},
        {{"--seed", " 1"}, " 1"},
        {{"--screenshot"}, "--screenshot"},
        {{"--resources"}, "--resources"},
        {{"--resources="}, "--resources"},
        {{"--screenshot="}, "--screenshot"},
        {{"--headless=yes"}, "--headless"},
        {{"--jvm", "--no-jvm"}, "--no-jvm"},
        {{"--screenshot", "a.png", "--no-screenshot"}, "--no-screenshot"},
        {{"--board-demo", "--ball-demo"}, "--ball-demo"},
        {{"--board-demo=yes"}, "--board-demo"},
        {{"--ball-demo=1"}, "--ball-demo"},
        {{"--board-demo", "--shots"}, "--shots"},
        {{"--board-demo", "--shots", "-1"}, "-1"},
        {{"--board-demo", "--shots=ten"}, "ten"},
        {{"--board-demo", "--shots", "1000001"}, "1000001"},
        // Scripted shots need a board: the ball picture has none.
        {{"--ball-demo", "--shots", "5"}, "--ball-demo"},
        {{"--headless", "--ball-demo", "--shots", "5"}, "--ball-demo"},
    };
    for (const auto& c : cases) expectRefused(c.args, c.mentions);
}

TEST(HostOptions, HelpDocumentsEveryOption) {
    // The usage text is searched for the plain option names, so its wording and order may change
    // freely. The list is kept by hand: a new option is checked here once its name is added.
    const std::string usage = desktop::hostUsage();
    for (const char* option : {"--headless",
                               "--size",
                               "--frames",
                               "--seed",
                               "--screenshot",
                               "--no-screenshot",
                               "--jvm",
                               "--no-jvm",
                               "--board-demo",
                               "--ball-demo",
                               "--shots",
                               "--help",
                               "--data-dir",
                               "--resources",
                               "--ads",
                               "--ad-result",
                               "--remote-config",
                               "--platform-log",
                               "--screenshot-every",
                               "--script",
                               "--autoplay",
                               "--runs",
                               "--record",
                               "--replay",
                               "--state"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// Both hosts run the game unless a demo is asked for; a headless run lasts long enough for its
// scripted shots.
TEST(HostOptions, SceneAndFramesFollowTheHostAndTheShots) {
    // Without --frames, a run with scripted shots lasts 40 frames a shot plus 120 more: 5 shots
    // give 320, 10 give 520 and 0 shots still give 120. With neither option the ball demo gets 120
    // frames and the other scenes 600. An explicit --frames wins over the shots, as in the row
    // with 1500. Giving the same demo option twice is allowed, unlike naming two different demos.
    const struct {
        std::vector<std::string> args;
        SceneChoice scene;
        // The number is worked out from the options alone, so rows without --headless have one as
        // well.
        int headlessFrames;
    } cases[] = {
        {{}, SceneChoice::GAME, 600},
        {{"--ball-demo"}, SceneChoice::BALLS, 120},
        {{"--headless"}, SceneChoice::GAME, 600},
        {{"--headless", "--ball-demo"}, SceneChoice::BALLS, 120},
        {{"--headless", "--frames", "7"}, SceneChoice::GAME, 7},
        {{"--headless", "--shots", "5"}, SceneChoice::GAME, 5 * 40 + 120},
        {{"--headless", "--board-demo"}, SceneChoice::BOARD, 600},
        {{"--headless", "--board-demo", "--board-demo"}, SceneChoice::BOARD, 600},
        {{"--headless", "--board-demo", "--shots", "10"}, SceneChoice::BOARD, 10 * 40 + 120},
        {{"--headless", "--board-demo", "--shots=0"}, SceneChoice::BOARD, 120},
        {{"--headless", "--board-demo", "--shots", "10", "--frames", "1500"},
         SceneChoice::BOARD,
         1500},
        {{"--shots", "3"}, SceneChoice::GAME, 3 * 40 + 120},
    };
    for (const auto& c : cases) {
        // A refused row ends the test at the ASSERT below, before its options are used for the
        // scene and the frame count.
        auto r = parseHostOptions(c.args);
        ASSERT_TRUE(r.ok) << shown(c.args) << " -> " << r.error;
        EXPECT_EQ(desktop::resolvedScene(r.options), c.scene) << shown(c.args);
        EXPECT_EQ(desktop::headlessFrames(r.options), c.headlessFrames) << shown(c.args);
    }
    EXPECT_EQ(parseHostOptions({"--board-demo", "--shots", "12"}).options.shots, 12);
}

// A headless run has the fixed seed 1 unless told otherwise, so two plain runs play alike, and it
// starts no Java VM by default. An explicit choice overrides either default.
TEST(HostOptions, SeedAndJavaVmDefaultsDependOnTheHost) {
    HostOptions headless;
    headless.headless = true;
    EXPECT_EQ(desktop::chooseSeed(headless), 1u);
    EXPECT_FALSE(desktop::wantsJvm(headless));
    headless.jvm = JvmChoice::ON;
    EXPECT_TRUE(desktop::wantsJvm(headless));
    // The flag has to be set together with the number; it is what tells a given seed from an
    // absent one, so no seed value is needed as a marker.
    headless.hasSeed = true;
    headless.seed = 77;
    EXPECT_EQ(desktop::chooseSeed(headless), 77u);

    HostOptions window;
    window.jvm = JvmChoice::OFF;
    EXPECT_FALSE(desktop::wantsJvm(window));
}

// The window keeps the 720x1280 shape, and 48 pixels of the usable height are left for the title
// bar. With 1920x1080 the height is 1080 - 48 = 1032 and the width 1032 * 720 / 1280 = 580.5,
// rounded to 581. With 1280x1024 it is 976 high and 549 wide. With 400x2000 the width is the
// limit, and 400 * 1280 / 720 gives 711. A screen of 10x10 still gets 72x128, which is larger than
// the screen.
TEST(WindowSize, TheDesignShapeShrinksToTheScreenNeverGrows) {
    const struct {
        int usableW, usableH, w, h;
    } cases[] = {
        {3840, 2160, 720, 1280},                         // room enough: the design size itself
        {1920, 1080, 581, 1032},                         // limited by the height less the title bar
        {1280, 1024, 549, 976},  {400, 2000, 400, 711},  // limited by the width
        {10, 10, 72, 128},                               // never below a tenth
    };
    for (const auto& c : cases) {
        // Both are results filled in by the call; starting from 0 makes a size that was never
        // written fail the comparison.
        int w = 0, h = 0;
        desktop::fitWindowToScreen(c.usableW, c.usableH, w, h);
        EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
    }
}

TEST(HostOptions, TheToolsAndTheStandInSwitchesSetTheirFields) {
    // --screenshot-every is the one option here that takes two values, the number and then the
    // folder. A parser change that reads a single value would leave "/shots" behind as a stray
    // argument and fail the whole line.
    auto r = parseHostOptions({"--headless",
                               "--data-dir",
                               "/d",
                               "--resources=/r",
                               "--ads",
                               "none",
                               "--ad-result",
                               "fail",
                               "--remote-config",
                               "/c",
                               "--platform-log",
                               "/p.log",
                               "--screenshot-every",
                               "30",
                               "/shots",
                               "--script",
                               "s.txt",
                               "--record",
                               "run.txt",
                               "--state",
                               "end.json"});
    ASSERT_TRUE(r.ok) << r.error;
    const HostOptions& o = r.options;
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.resources, "/r");
    EXPECT_EQ(o.ads, desktop::AdsChoice::NONE);
    EXPECT_EQ(o.adResult, desktop::AdResultChoice::FAIL);
    EXPECT_EQ(o.remoteConfig, "/c");
    EXPECT_EQ(o.platformLog, "/p.log");
    EXPECT_EQ(o.screenshotEvery, 30);
    EXPECT_EQ(o.screenshotDir, "/shots");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.record, "run.txt");
    EXPECT_EQ(o.stateFile, "end.json");
    // A stand-in switch starts the Java side; a script runs until it ends.
    EXPECT_TRUE(desktop::wantsJvm(o));
    // No --frames is given, so the script decides the length and the result is a marker value
    // instead of the usual 600.
    EXPECT_EQ(desktop::headlessFrames(o), HostOptions::kUntilDone);

    // The frame count is the autoplay constant itself and is not multiplied by the five runs. No
    // skill is named, so the bot plays at BEST.
    auto autoplay = parseHostOptions({"--headless", "--autoplay", "--runs", "5", "--seed", "9"});
    ASSERT_TRUE(autoplay.ok) << autoplay.error;
    EXPECT_TRUE(autoplay.options.autoplay);
    EXPECT_EQ(autoplay.options.runs, 5);
    EXPECT_EQ(desktop::headlessFrames(autoplay.options), HostOptions::kAutoplayFrames);
    EXPECT_EQ(autoplay.options.botSkill, desktop::BotSkill::BEST);

    // A simulated run is a headless one that draws nothing.
    auto simulated = parseHostOptions({"--simulate", "--autoplay", "--bot-skill=random"});
    // --autoplay is refused without --headless, yet it passes here because --simulate turns
    // headless on by itself.
    ASSERT_TRUE(simulated.ok) << simulated.error;
    EXPECT_TRUE(simulated.options.simulate);
    EXPECT_TRUE(simulated.options.headless);
    EXPECT_EQ(simulated.options.botSkill, desktop::BotSkill::RANDOM);
    // Goes from the word to the enum and back, so the parser and the name function must agree on
    // the spelling. EXPECT_STREQ compares the characters, not the two pointers.
    EXPECT_STREQ(
        desktop::botSkillName(
            parseHostOptions({"--headless", "--autoplay", "--bot-skill", "weak"}).options.botSkill),
        "weak");

    const std::vector<std::string> args = {"--headless",    "--script", "s.txt",
                                           "--script-line", "4",        "--frame-offset=10"};
    const std::vector<std::string> next = desktop::restartArguments(args, 12, 300);
    EXPECT_EQ(next, (std::vector<std::string>{"--headless", "--script", "s.txt", "--script-line",
                                              "12", "--frame-offset", "300"}));
    // The rebuilt list is meant for a new start, so the parser has to accept it as it stands.
    EXPECT_TRUE(parseHostOptions(next).ok);
}

TEST(HostOptions, TheToolsRefuseWhatContradictsThem) {
    // Most rows look for a phrase and not just the option's name, so rewording these errors means
    // changing the table too. Three kinds of conflict are covered: an option without the one it
    // depends on, such as --runs without --autoplay; two sources of play at once, such as a script
    // with autoplay or with a replay; and switches that cancel each other, such as --no-jvm with
    // --ads, which needs the Java side. The remaining rows have a missing, unknown or zero value,
    // or a value where none is taken.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--script", "s.txt"}, "--script needs --headless"},
        {{"--autoplay"}, "--autoplay needs --headless"},
        {{"--state", "x.json"}, "--state needs --headless"},
        {{"--headless", "--runs", "3"}, "--runs needs --autoplay"},
        {{"--headless", "--autoplay", "--runs", "0"}, "--runs '0'"},
        {{"--headless", "--script", "s", "--autoplay"}, "contradict"},
        {{"--headless", "--replay", "r", "--script", "s"}, "--replay plays a recorded run alone"},
        {{"--headless", "--replay", "r", "--record", "s"}, "--replay plays a recorded run alone"},
        {{"--headless", "--autoplay", "--runs", "2", "--record", "r"}, "--record keeps one run"},
        {{"--headless", "--script-line", "3"}, "--script-line needs --script"},
        {{"--ads", "some"}, "'some' is neither available nor none"},
        {{"--ad-result"}, "--ad-result needs success or fail"},
        {{"--no-jvm", "--ads", "none"}, "need the Java stand-in"},
        {{"--no-jvm", "--platform-log", "p"}, "need the Java stand-in"},
        {{"--headless", "--screenshot-every", "0", "d"}, "--screenshot-every '0'"},
        {{"--headless", "--screenshot-every", "5"}, "needs a folder after the number"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--autoplay=yes"}, "--autoplay takes no value"},
        {{"--simulate=1"}, "--simulate takes no value"},
        {{"--simulate", "--screenshot", "a.png"}, "--simulate draws nothing"},
        {{"--simulate", "--screenshot-every", "5", "d"}, "--simulate draws nothing"},
        {{"--headless", "--bot-skill", "weak"}, "--bot-skill needs --autoplay"},
        {{"--headless", "--autoplay", "--bot-skill", "good"}, "'good' is not best, weak or random"},
        {{"--headless", "--autoplay", "--bot-skill"}, "--bot-skill needs best, weak or random"},
    };
    for (const auto& c : cases) expectRefused(c.args, c.mentions);
}

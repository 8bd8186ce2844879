// The command line of the desktop host: which host runs (window or headless), what it runs
// (the game, the board demo or the ball picture), the frame size, how many frames, the
// scripted shots, the seed, the screenshot, the Java VM and its stand-in's switches, the data
// and resource folders, and the headless tools (scripts, the autoplay bot, record and
// replay). Parsing is strict: an unknown option, a missing value or a bad value is an error
// that names it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Whether the host starts the in-process Java VM with the stand-in classes.
enum class JvmChoice { DEFAULT, ON, OFF };

// What the app runs: the game (the default), or for development the board demo or the ball
// picture.
enum class SceneChoice { DEFAULT, GAME, BALLS, BOARD };

// What the stand-in's rewarded video and rewarded interstitial do.
enum class AdsChoice { DEFAULT, AVAILABLE, NONE };
enum class AdResultChoice { DEFAULT, SUCCESS, FAIL };

// How well the autoplay bot plays: the best shot it finds, one of the three best with a
// shaky hand, or anywhere.
enum class BotSkill { BEST, WEAK, RANDOM };
const char* botSkillName(BotSkill skill);

struct HostOptions {
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr int kDefaultHeadlessFrames = 120;
    // A headless game or board demo without --frames or --shots: ten seconds of play.
    static constexpr int kDefaultBoardDemoFrames = 600;
    // After the last scripted shot, frames enough for the ball to reach the pile and settle.
    static constexpr int kSettleFrames = 120;
    // A scripted or replayed run without --frames: until the script or the record ends.
    static constexpr int kUntilDone = 2147483647;
    // The most frames one autoplay game lasts without --frames (an hour of game time).
    static constexpr int kAutoplayFrames = 216000;

    bool headless = false;
    bool help = false;
    // Frame size in pixels (headless) or window size in screen points (window). 0 = default.
    int width = 0, height = 0;
    // Frames to run; -1 = headless default, or until the window closes.
    int frames = -1;
    bool hasSeed = false;
    uint32_t seed = 0;
    // Empty = default: headless writes defaultScreenshotPath(), the window writes none.
    std::string screenshot;
    bool noScreenshot = false;
    JvmChoice jvm = JvmChoice::DEFAULT;
    SceneChoice scene = SceneChoice::DEFAULT;
    // Scripted shots of the game or the board demo; -1 = none in the window, as many as the
    // frames allow headless.
    int shots = -1;

    // Shared by both hosts. Empty = the default.
    std::string dataDir;  // else ZORVANE_DATA_DIR, else the XDG data folder
    // The generated resources, else ZORVANE_RESOURCES, else Resources/ by the executable; a
    // relative folder is below the working folder, as the shell means it.
    std::string resources;
    AdsChoice ads = AdsChoice::DEFAULT;
    AdResultChoice adResult = AdResultChoice::DEFAULT;
    std::string remoteConfig;  // folder with player_type.json and user_division.json
    std::string platformLog;   // file that receives one line per Java call of note

    // Headless only.
    int screenshotEvery = 0;  // 0 = none
    std::string screenshotDir;
    std::string script;
    // The first script line to run (1 = the top); a restart goes on from the line after it.
    int scriptLine = 1;
    // Frames already run by the processes before a restart (the frame count goes on).
    int frameOffset = 0;
    // Every rule of the game, nothing drawn (implies headless; no pictures).
    bool simulate = false;
    bool autoplay = false;
    BotSkill botSkill = BotSkill::BEST;
    int runs = 0;  // 0 = one run without per-run summaries
    std::string record;
    std::string replay;
    std::string stateFile;  // the state JSON after the last frame
};

// Whether an option asks the Java stand-in for something (ads, remote configuration, the log).
bool wantsStandInSwitches(const HostOptions& options);
// What runs after the defaults: the game unless a demo was asked for.
SceneChoice resolvedScene(const HostOptions& options);
// The game and the board demo take scripted shots.
bool takesShots(SceneChoice scene);
// The frames a headless run makes: --frames, else enough for --shots to land, else the
// scene's default.
int headlessFrames(const HostOptions& options);

struct ParseResult {
    bool ok = false;
    HostOptions options;
    std::string error;  // names the option and what is wrong with it
};

// argv without the program name.
ParseResult parseHostOptions(const std::vector<std::string>& args);
ParseResult parseHostOptions(int argc, const char* const argv[]);

// The text of --help.
std::string hostUsage();

}  // namespace desktop

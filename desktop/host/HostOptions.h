// The command line of the desktop host: which host runs (window or headless), what it runs
// (the game, the board demo or the ball picture), the frame size, how many frames, the scripted shots, the
// seed, the screenshot and the Java VM. Parsing is strict: an unknown option, a missing value or
// a bad value is an error that names it.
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

struct HostOptions {
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr int kDefaultHeadlessFrames = 120;
    // A headless game or board demo without --frames or --shots: ten seconds of play.
    static constexpr int kDefaultBoardDemoFrames = 600;
    // After the last scripted shot, frames enough for the ball to reach the pile and settle.
    static constexpr int kSettleFrames = 120;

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
};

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

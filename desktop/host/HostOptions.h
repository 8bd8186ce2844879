// The command line of the desktop host: which host runs (window or headless), which scene
// (the board demo or the ball picture), the frame size, how many frames, the scripted shots, the
// seed, the screenshot and the Java VM. Parsing is strict: an unknown option, a missing value or
// a bad value is an error that names it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Whether the host starts the in-process Java VM with the stand-in classes.
enum class JvmChoice { DEFAULT, ON, OFF };

// What the app shows: the board demo (the default in the window) or the ball picture (the
// default headless).
enum class SceneChoice { DEFAULT, BALLS, BOARD };

struct HostOptions {
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr int kDefaultHeadlessFrames = 120;
    // A headless board demo without --frames or --shots: ten seconds of play.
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
    // The generated resources, instead of ZORVANE_RESOURCES or the build's Resources/; a
    // relative folder is below the working folder, as the shell means it. Empty = default.
    std::string resources;
    JvmChoice jvm = JvmChoice::DEFAULT;
    SceneChoice scene = SceneChoice::DEFAULT;
    // Scripted shots of the board demo; -1 = none in the window, as many as the frames allow
    // headless.
    int shots = -1;
};

// The scene after the defaults: the board demo in the window, the ball picture headless.
SceneChoice resolvedScene(const HostOptions& options);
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

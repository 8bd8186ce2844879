// The command line of the desktop host: which host runs (window or headless), the frame size,
// how many frames, the seed, the screenshot and the Java VM. Parsing is strict: an unknown
// option, a missing value or a bad value is an error that names it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Whether the host starts the in-process Java VM with the stand-in classes.
enum class JvmChoice { DEFAULT, ON, OFF };

struct HostOptions {
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr int kDefaultHeadlessFrames = 120;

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
};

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

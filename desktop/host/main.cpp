// zorvane: the desktop host. Parses the command line, then runs the app in a window or
// headless (docs/hosts.md): the game, or a development demo when asked for.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "desktop/demo/DemoApp.h"
#include "desktop/game/GameApp.h"
#include "desktop/host/HeadlessRun.h"
#include "desktop/host/HostOptions.h"
#include "desktop/host/HostSetup.h"
#include "desktop/host/WindowHost.h"

namespace {

// The window run calls this itself, while runHeadless is handed the function instead of a finished
// app. Any scene other than the two demos gives the game.
std::unique_ptr<engine::ApplicationDelegate> makeApp(const desktop::HostOptions& options) {
    switch (desktop::resolvedScene(options)) {
        case desktop::SceneChoice::BOARD:
            return std::make_unique<desktop::DemoApp>(desktop::boardDemoSetup(options));
        case desktop::SceneChoice::BALLS: return std::make_unique<desktop::DemoApp>();
        default: return std::make_unique<desktop::GameApp>(desktop::gameSetup(options));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseHostOptions(args);
    if (!parsed.ok) {
        // Exit code 2 means a bad command line or, further down, a missing folder; runWindowHost
        // uses 1 for a failed start.
        std::fprintf(stderr, "zorvane: %s\n", parsed.error.c_str());
        return 2;
    }
    const desktop::HostOptions& options = parsed.options;
    if (options.help) {
        std::fputs(desktop::hostUsage().c_str(), stdout);
        return 0;
    }
    // Headless runs leave here, so the folder check below is reached by window runs only.
    if (options.headless) return desktop::runHeadless(options, makeApp, args);
    const std::string missing = desktop::checkFolders(options);
    if (!missing.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", missing.c_str());
        return 2;
    }
    std::unique_ptr<engine::ApplicationDelegate> app = makeApp(options);
    // The host borrows the raw pointer; the app stays owned here and is destroyed after the host
    // has returned.
    return desktop::runWindowHost(options, app.get());
}

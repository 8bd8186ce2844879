// zorvane: the desktop host. Parses the command line, then runs the app in a window or
// headless (docs/hosts.md): the game, or a development demo when asked for.
#include <cstdio>
#include <memory>

#include "desktop/demo/DemoApp.h"
#include "desktop/game/GameApp.h"
#include "desktop/host/HeadlessHost.h"
#include "desktop/host/HostOptions.h"
#include "desktop/host/HostSetup.h"
#include "desktop/host/WindowHost.h"

int main(int argc, char** argv) {
    desktop::ParseResult parsed = desktop::parseHostOptions(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "zorvane: %s\n", parsed.error.c_str());
        return 2;
    }
    const desktop::HostOptions& options = parsed.options;
    if (options.help) {
        std::fputs(desktop::hostUsage().c_str(), stdout);
        return 0;
    }
    std::unique_ptr<engine::ApplicationDelegate> app;
    switch (desktop::resolvedScene(options)) {
        case desktop::SceneChoice::BOARD:
            app = std::make_unique<desktop::DemoApp>(desktop::boardDemoSetup(options));
            break;
        case desktop::SceneChoice::BALLS: app = std::make_unique<desktop::DemoApp>(); break;
        default: app = std::make_unique<desktop::GameApp>(desktop::gameSetup(options)); break;
    }
    if (options.headless) {
        desktop::HeadlessHost host(options, app.get());
        return host.run();
    }
    return desktop::runWindowHost(options, app.get());
}

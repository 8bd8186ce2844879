// zorvane: the desktop host. Parses the command line, then runs the app in a window or
// headless (docs/hosts.md).
#include <cstdio>

#include "desktop/demo/DemoApp.h"
#include "desktop/host/HeadlessHost.h"
#include "desktop/host/HostOptions.h"
#include "desktop/host/WindowHost.h"

int main(int argc, char** argv) {
    desktop::ParseResult parsed = desktop::parseHostOptions(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "zorvane: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(desktop::hostUsage().c_str(), stdout);
        return 0;
    }
    // The app: the demo picture until the game's own delegate takes its place.
    desktop::DemoApp app;
    if (parsed.options.headless) {
        desktop::HeadlessHost host(parsed.options, &app);
        return host.run();
    }
    return desktop::runWindowHost(parsed.options, &app);
}

// A whole headless run as the command line asks: plain frames (the demos), a script, a
// replay or the autoplay bot; the record when asked; the screenshot and the exit code at the
// end. A script's restart ends this process and starts the host again on the same data
// folder, going on with the script's next line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/host/HostOptions.h"

namespace engine {
class ApplicationDelegate;
}

namespace desktop {

// The app for the options (a replay knows its options only once the record is read).
using AppFactory = std::function<std::unique_ptr<engine::ApplicationDelegate>(const HostOptions&)>;

// `args`: the command line without the program name (a restart passes it on). Exit codes:
// 0 done, 1 the host could not run, 2 bad options, a bad script or record, 3 a failed
// expectation.
int runHeadless(const HostOptions& options, const AppFactory& makeApp,
                const std::vector<std::string>& args);

// The command line of the process that goes on after a restart: `args` with the script
// line and the frame offset set to the given values (any earlier ones replaced).
std::vector<std::string> restartArguments(const std::vector<std::string>& args, int scriptLine,
                                          int frameOffset);

// The options that shape a run, as a record keeps them: seed, size, scene, ads, remote
// configuration, the Java side.
std::vector<std::string> shapingArguments(const HostOptions& options);

}  // namespace desktop

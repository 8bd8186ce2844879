/*
 * Carries out one headless run as the options ask: a script, a replay, autoplay or plain frames.
 * runHeadless() settles the options, builds the app, the host and the recorder, starts the host
 * and hands it to one of the run functions. Those that reach their end meet in finishRun(), which
 * saves the results before it closes the host. A script may also ask for a restart, which replaces
 * the process and carries the script line and frame number over as arguments.
 */
#include "desktop/host/HeadlessRun.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "desktop/host/HeadlessHost.h"
#include "desktop/host/HostSetup.h"
#include "desktop/tools/Autoplay.h"
#include "desktop/tools/RunRecord.h"
#include "desktop/tools/ScriptRunner.h"
#include "desktop/tools/StateDump.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/view/GLView.h"

namespace desktop {

namespace {

// The end of every headless run: the last picture, the state, one line on stdout.
int finishRun(HeadlessHost& host, RecordWriter& writer, int status) {
    const HostOptions& o = host.options();
    std::string shot;
    if (!o.noScreenshot) {
        shot = o.screenshot.empty() ? defaultScreenshotPath(resolvedScene(o)) : o.screenshot;
        if (!host.saveScreenshot(shot)) {
            // An earlier failure code is kept; a lost picture turns only a 0 into 1.
            if (status == 0) status = 1;
            shot.clear();
        }
    }
    if (!o.stateFile.empty() && !writeTextFile(o.stateFile, stateJson(host.frame()))) {
        std::fprintf(stderr, "zorvane: cannot write the state to %s\n", o.stateFile.c_str());
        if (status == 0) status = 1;
    }
    writer.finish(host.frame());
    std::printf("zorvane --headless: %d frames of %d x %d, seed %u, %d draw calls in the last\n",
                host.framesRun(), o.width, o.height, chooseSeed(o), host.sceneDrawCalls());
    if (!shot.empty()) std::printf("screenshot: %s\n", shot.c_str());
    std::fflush(stdout);
    // Comes last because the picture, the state and the draw calls above are taken from the live
    // scene and view.
    host.finish();
    return status;
}

bool closed(HeadlessHost& host) {
    return host.view()->windowShouldClose();
}

// Ends this process and starts the host again with the same command line, going on at the
// script's `line`. Returns only when the new process could not be started.
int restart(HeadlessHost& host, const std::vector<std::string>& args, int line) {
    const std::vector<std::string> next = restartArguments(args, line, host.frame());
    // execv() runs no destructors, so the app's move to the background and the release of the view
    // must happen here.
    host.finish();
    // Text still in the stdio buffers would vanish with the old process image.
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<char*> argv;
    static const char kSelf[] = "/proc/self/exe";
    argv.push_back(const_cast<char*>("zorvane"));
    // These pointers look into the strings of `next`, which must stay alive and unchanged until
    // execv().
    for (const std::string& a : next) argv.push_back(const_cast<char*>(a.c_str()));
    // execv() finds the end of the list by this null.
    argv.push_back(nullptr);
    ::execv(kSelf, argv.data());
    std::perror("zorvane: restart");
    return 1;
}

int runScript(HeadlessHost& host, RecordWriter& writer, const std::vector<std::string>& args) {
    const HostOptions& o = host.options();
    Script script;
    ScriptError error;
    if (!loadScript(o.script, script, error)) {
        std::fprintf(stderr, "zorvane: script %s\n", error.message().c_str());
        host.finish();
        return 2;
    }
    ScriptRunner runner(script, o.scriptLine);
    while (!closed(host)) {
        const ScriptRunner::Outcome outcome = runner.beforeFrame(host);
        using Outcome = ScriptRunner::Outcome;
        if (outcome == Outcome::FRAME) {
            // framesRun() counts this process alone, so after a restart the limit is measured from
            // 0 again, while frame() goes on from the offset.
            if (host.framesRun() >= o.frames) break;
            host.step();
            continue;
        }
        if (outcome == Outcome::RESTART) return restart(host, args, runner.restartLine());
        if (outcome == Outcome::SCRIPT_ERROR || outcome == Outcome::EXPECT_FAILED ||
            outcome == Outcome::HOST_ERROR) {
            std::fprintf(stderr, "zorvane: script %s\n", runner.message().c_str());
            // Exit codes tell the causes apart: 2 for an error in the script, 3 for an expectation
            // that failed, 1 for trouble in the host.
            const int status = outcome == Outcome::SCRIPT_ERROR    ? 2
                               : outcome == Outcome::EXPECT_FAILED ? 3
                                                                   : 1;
            writer.finish(host.frame());
            host.finish();
            return status;
        }
        break;  // DONE or QUIT
    }
    return finishRun(host, writer, 0);
}

int runReplay(HeadlessHost& host, RecordWriter& writer, const RunRecord& record) {
    size_t next = 0;
    while (!closed(host)) {
        // Inputs must be in frame order, since the loop stops at the first later one. An input of
        // frame 5 goes in once five frames are done, before the sixth step.
        while (next < record.inputs.size() && record.inputs[next].frame <= host.frame())
            host.input().replay(record.inputs[next++]);
        // Tested after the inputs are fed, so those of the end frame itself still arrive, though
        // no step follows them.
        if (host.frame() >= record.endFrame) break;
        host.step();
    }
    return finishRun(host, writer, 0);
}

int runFrames(HeadlessHost& host, RecordWriter& writer) {
    while (host.framesRun() < host.options().frames && !closed(host)) host.step();
    return finishRun(host, writer, 0);
}

}  // namespace

std::vector<std::string> restartArguments(const std::vector<std::string>& args, int scriptLine,
                                          int frameOffset) {
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--script-line" || a == "--frame-offset") {
            ++i;  // and its value
            continue;
        }
        // rfind() with position 0 can match only at the start, which makes it a prefix test.
        if (a.rfind("--script-line=", 0) == 0 || a.rfind("--frame-offset=", 0) == 0) continue;
        out.push_back(a);
    }
    out.push_back("--script-line");
    out.push_back(std::to_string(scriptLine));
    out.push_back("--frame-offset");
    out.push_back(std::to_string(frameOffset));
    return out;
}

// Builds the arguments a recording stores so that its replay meets the same conditions. The seed,
// the scene and the VM are written as resolved, not as given: a seed nobody typed is still
// recorded. Ads, ad results and folders left at their defaults are omitted, and a game scene gets
// no flag.
std::vector<std::string> shapingArguments(const HostOptions& o) {
    std::vector<std::string> out = {"--seed", std::to_string(chooseSeed(o))};
    if (o.width > 0)
        out.insert(out.end(), {"--size", std::to_string(o.width) + "x" + std::to_string(o.height)});
    if (resolvedScene(o) == SceneChoice::BOARD) out.push_back("--board-demo");
    if (resolvedScene(o) == SceneChoice::BALLS) out.push_back("--ball-demo");
    if (o.ads != AdsChoice::DEFAULT)
        out.insert(out.end(), {"--ads", o.ads == AdsChoice::AVAILABLE ? "available" : "none"});
    if (o.adResult != AdResultChoice::DEFAULT)
        out.insert(out.end(),
                   {"--ad-result", o.adResult == AdResultChoice::SUCCESS ? "success" : "fail"});
    if (!o.remoteConfig.empty()) out.insert(out.end(), {"--remote-config", o.remoteConfig});
    if (!o.resources.empty()) out.insert(out.end(), {"--resources", o.resources});
    out.push_back(wantsJvm(o) ? "--jvm" : "--no-jvm");
    return out;
}

int runHeadless(const HostOptions& given, const AppFactory& makeApp,
                const std::vector<std::string>& args) {
    HostOptions options = given;
    options.headless = true;
    RunRecord record;
    if (!options.replay.empty()) {
        std::string error;
        if (!loadRecord(options.replay, record, error)) {
            std::fprintf(stderr, "zorvane: %s\n", error.c_str());
            return 2;
        }
        // The recorded options first; the command line's own (the pictures, the state) after.
        std::vector<std::string> combined = record.options;
        combined.insert(combined.end(), args.begin(), args.end());
        ParseResult parsed = parseHostOptions(combined);
        if (!parsed.ok) {
            std::fprintf(stderr, "zorvane: %s: the recorded options: %s\n", options.replay.c_str(),
                         parsed.error.c_str());
            return 2;
        }
        options = parsed.options;
    }
    // Checked after the replay's options are merged, because a recording can bring its own
    // --resources.
    const std::string missing = checkFolders(options);
    if (!missing.empty()) {
        std::fprintf(stderr, "zorvane: %s\n", missing.c_str());
        return 2;
    }
    if (options.autoplay && options.runs > 0) return runAutoplayRuns(options, args);

    // Declared before the host so that it is destroyed after it: the host's destructor may still
    // send the app to the background.
    std::unique_ptr<engine::ApplicationDelegate> app = makeApp(options);
    HeadlessHost host(options, app.get());
    RecordWriter writer;
    if (!options.record.empty()) {
        std::string error;
        if (!writer.open(options.record, shapingArguments(options), error)) {
            std::fprintf(stderr, "zorvane: %s\n", error.c_str());
            return 1;
        }
    }
    if (!host.start()) {
        std::fprintf(stderr, "zorvane --headless: the app did not start\n");
        return 1;
    }
    // The input now points at `writer`, which is destroyed before the host. Each path below calls
    // host.finish(), which detaches it in time.
    if (writer.isOpen()) host.input().recordTo(&writer);
    // The first match wins: a script goes before a replay, and a replay before autoplay.
    if (!options.script.empty()) return runScript(host, writer, args);
    if (!options.replay.empty()) return runReplay(host, writer, record);
    if (options.autoplay) {
        AutoplaySummary summary;
        const int status = playOneGame(host, summary, true);
        // The game's status passes through finishRun(), which may raise a 0 to 1, and the summary
        // is printed after the run's own line.
        const int finished = finishRun(host, writer, status);
        std::printf("%s\n", summaryJson(summary).c_str());
        return finished;
    }
    return runFrames(host, writer);
}

}  // namespace desktop

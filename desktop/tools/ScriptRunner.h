// Plays a script on the headless host: before each frame it runs the commands that take no
// time (touches, keys, ad results, state dumps, expectations) and stops at the first one that
// needs frames (wait, tap, drag, shoot, click), which goes on over the next frames.
#pragma once

#include <string>

#include "desktop/tools/Script.h"

namespace desktop {

class HeadlessHost;

class ScriptRunner {
  public:
    enum class Outcome {
        FRAME,          // step one frame, then call beforeFrame again
        DONE,           // the script ended
        QUIT,           // a quit command
        RESTART,        // a restart command: a new process goes on at restartLine()
        SCRIPT_ERROR,   // exit 2: message() names the file, the line and the reason
        EXPECT_FAILED,  // exit 3: message() names the line, the path and both values
        HOST_ERROR,     // exit 1: a screenshot or state file could not be written
    };

    // The finger of the script's touches (the window's mouse is 0).
    static constexpr int kFinger = 1;
    // How long `shoot` waits for the board to take a shot.
    static constexpr int kShootTimeoutFrames = 1800;

    // Runs the commands from line `firstLine` on.
    explicit ScriptRunner(Script script, int firstLine = 1);

    Outcome beforeFrame(HeadlessHost& host);
    const std::string& message() const { return _message; }
    int restartLine() const { return _restartLine; }

  private:
    Outcome fail(Outcome outcome, const ScriptCommand& command, const std::string& reason);
    // One step of the current command: FRAME to step a frame inside it, DONE when it is done.
    Outcome run(HeadlessHost& host, const ScriptCommand& command);
    Outcome shoot(HeadlessHost& host, const ScriptCommand& command);
    Outcome expect(HeadlessHost& host, const ScriptCommand& command);
    void next();

    Script _script;
    size_t _index = 0;
    int _sub = 0;  // steps into the current command
    float _aimY = 0, _startX = 0;
    std::string _message;
    int _restartLine = 0;
};

}  // namespace desktop

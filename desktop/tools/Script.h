// A headless run's script: one command a line, '#' starts a comment, coordinates in design
// pixels with the origin bottom-left (docs/hosts.md lists the commands). Reading it checks
// every line before anything runs, so a bad script fails at once, naming the file, the line
// and what is wrong.
#pragma once

#include <string>
#include <vector>

namespace desktop {

enum class ScriptOp {
    WAIT,         // frames
    TOUCH_DOWN,   // x y
    TOUCH_MOVE,   // x y
    TOUCH_UP,     // x y
    TAP,          // x y: down, up on the next frame
    DRAG,         // x1 y1 x2 y2 frames: down, that many frames of moves, up
    SHOOT,        // x: the waiting ball dragged to x and let go
    CLICK,        // text: the UI path
    KEY,          // text: "back" or "home"
    REWARD,       // flag: success; count: the tag
    AD_CLOSED,    // count: the kind
    BACKGROUND,
    FOREGROUND,
    RESTART,
    SCREENSHOT,   // text: the file
    STATE,        // text: the file
    EXPECT,       // text: the path; compare; value
    QUIT,
};

enum class CompareOp { EQ, NE, LT, LE, GT, GE };

struct ScriptCommand {
    ScriptOp op = ScriptOp::WAIT;
    int line = 0;
    float x = 0, y = 0, x2 = 0, y2 = 0;
    int count = 0;
    bool flag = false;
    std::string text;
    CompareOp compare = CompareOp::EQ;
    // The expected value as written: a number, true, false, null or a text (quotes removed).
    std::string value;
    bool valueIsText = false;
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

struct ScriptError {
    std::string file;
    int line = 0;  // 0: the file as a whole
    std::string reason;
    // "FILE:LINE: REASON"
    std::string message() const;
};

// Reads `text` (the contents of `file`); false with the first error.
bool parseScript(const std::string& file, const std::string& text, Script& script,
                 ScriptError& error);
// Reads the file at `path`; a file that cannot be read is an error on line 0.
bool loadScript(const std::string& path, Script& script, ScriptError& error);

const char* compareOpText(CompareOp op);

}  // namespace desktop

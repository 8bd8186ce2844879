/*
 * Plays the parsed commands against the host, one call of beforeFrame for each frame. beforeFrame
 * runs commands in a row while they answer DONE and returns at the first other outcome; a command
 * that spans frames answers FRAME and is called again, finding its place in _sub. _startX and
 * _aimY carry a touch position from one frame to the next for `click` and `shoot`. Expectations
 * are judged on a state built at that moment, and a failure leaves its text in message().
 */
#include "desktop/tools/ScriptRunner.h"

#include <cstdlib>

#include "desktop/host/HeadlessHost.h"
#include "desktop/tools/SceneAccess.h"
#include "desktop/tools/StateDump.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "ui/objects/Object.h"

namespace desktop {

namespace {

using Outcome = ScriptRunner::Outcome;

// The frames of a shot: touch the ball, two moves to the aim, let go (as BoardDemoScript).
constexpr int kShotMoves = 2;

bool parseNumber(const std::string& text, double& out) {
    // Without this check an empty text would pass as 0, because strtod stops at once on the
    // terminator. Otherwise the whole text must be used up, so 12abc is no number.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

template <typename T>
bool compare(const T& a, CompareOp op, const T& b) {
    switch (op) {
        case CompareOp::EQ: return a == b;
        case CompareOp::NE: return !(a == b);
        case CompareOp::LT: return a < b;
        case CompareOp::LE: return a < b || a == b;
        case CompareOp::GT: return b < a;
        case CompareOp::GE: return b < a || a == b;
    }
    return false;
}

// Whether the state's value satisfies "OP expected"; literals true, false and null match
// their JSON kinds, numbers compare as numbers, texts as texts.
bool holds(const rapidjson::Value& actual, CompareOp op, const ScriptCommand& c) {
    double number = 0;
    // An unquoted value that is not a number falls through to the last line when the actual value
    // is one, so only != holds.
    if (!c.valueIsText && actual.IsNumber() && parseNumber(c.value, number))
        return compare(actual.GetDouble(), op, number);
    if (!c.valueIsText && (c.value == "true" || c.value == "false") && actual.IsBool())
        return compare(actual.GetBool(), op, c.value == "true");
    // null has no order, so <, <=, > and >= against it are false even when the actual value is
    // null.
    if (!c.valueIsText && c.value == "null")
        return op == CompareOp::EQ ? actual.IsNull() : op == CompareOp::NE && !actual.IsNull();
    // Quotes make no difference here: 10 and "10" both match the string "10". The order is that of
    // characters, so "10" < "9" holds.
    if (actual.IsString())
        return compare(std::string(actual.GetString(), actual.GetStringLength()), op, c.value);
    // Kinds that do not meet (a number and a text): only "!=" holds.
    return op == CompareOp::NE;
}

// The middle is taken in the object's own coordinates, (40, 20) for one of 80 by 40, and then
// converted to the world.
engine::Vec2 centreInWorld(ui::Object* object) {
    return object->localToWorld(engine::Vec2(object->getWidth() / 2, object->getHeight() / 2));
}

}  // namespace

// The commands are in line order, so skipping stops at the first one on or after `firstLine`,
// which may itself be a blank or comment line.
ScriptRunner::ScriptRunner(Script script, int firstLine) : _script(std::move(script)) {
    while (_index < _script.commands.size() && _script.commands[_index].line < firstLine) ++_index;
}

// Leaves _index on the failed command, so calling beforeFrame again would run the same command
// again.
Outcome ScriptRunner::fail(Outcome outcome, const ScriptCommand& command,
                           const std::string& reason) {
    _message = ScriptError{_script.file, command.line, reason}.message();
    return outcome;
}

// _sub must go back to 0 with each new command, since 0 is what marks the first step.
void ScriptRunner::next() {
    ++_index;
    _sub = 0;
}

Outcome ScriptRunner::beforeFrame(HeadlessHost& host) {
    while (_index < _script.commands.size()) {
        const ScriptCommand& command = _script.commands[_index];
        const Outcome outcome = run(host, command);
        if (outcome != Outcome::DONE) return outcome;
        next();
    }
    return Outcome::DONE;
}

Outcome ScriptRunner::run(HeadlessHost& host, const ScriptCommand& c) {
    HostInput& input = host.input();
    switch (c.op) {
        case ScriptOp::WAIT:
            // `wait 3` answers FRAME with _sub at 0, 1 and 2 and is done at 3, so the next command
            // runs after exactly three frames. `wait 0` takes none.
            if (_sub >= c.count) return Outcome::DONE;
            ++_sub;
            return Outcome::FRAME;
        case ScriptOp::TOUCH_DOWN:
            // Takes no frame: touches on successive lines are all given before the same frame
            // unless a `wait` stands between them.
            input.touch(engine::TouchPhase::BEGAN, kFinger, {c.x, c.y});
            return Outcome::DONE;
        case ScriptOp::TOUCH_MOVE:
            input.touch(engine::TouchPhase::MOVED, kFinger, {c.x, c.y});
            return Outcome::DONE;
        case ScriptOp::TOUCH_UP:
            input.touch(engine::TouchPhase::ENDED, kFinger, {c.x, c.y});
            return Outcome::DONE;
        case ScriptOp::TAP:
            if (_sub == 0) {
                input.touch(engine::TouchPhase::BEGAN, kFinger, {c.x, c.y});
                _sub = 1;
                return Outcome::FRAME;
            }
            input.touch(engine::TouchPhase::ENDED, kFinger, {c.x, c.y});
            return Outcome::DONE;
        case ScriptOp::DRAG: {
            if (_sub == 0) {
                input.touch(engine::TouchPhase::BEGAN, kFinger, {c.x, c.y});
                _sub = 1;
                return Outcome::FRAME;
            }
            if (_sub <= c.count) {
                // The cast keeps this from being an integer division. With 4 frames from x 100 to
                // 300 the moves go to 150, 200, 250 and 300, and the finger is lifted on the step
                // after the last move.
                const float t = static_cast<float>(_sub) / c.count;
                input.touch(engine::TouchPhase::MOVED, kFinger,
                            {c.x + (c.x2 - c.x) * t, c.y + (c.y2 - c.y) * t});
                ++_sub;
                return Outcome::FRAME;
            }
            input.touch(engine::TouchPhase::ENDED, kFinger, {c.x2, c.y2});
            return Outcome::DONE;
        }
        case ScriptOp::SHOOT:
            return shoot(host, c);
        case ScriptOp::CLICK: {
            std::string reason;
            if (_sub == 0) {
                ui::Object* target = findUIObject(c.text, reason);
                if (!target) return fail(Outcome::SCRIPT_ERROR, c, "cannot click " + reason);
                const engine::Vec2 at = centreInWorld(target);
                // The point is kept so that the finger is lifted where it went down, even if the
                // object has moved or gone after the frame between.
                _startX = at.x;
                _aimY = at.y;
                input.note("click " + c.text);
                input.touch(engine::TouchPhase::BEGAN, kFinger, at);
                _sub = 1;
                return Outcome::FRAME;
            }
            input.touch(engine::TouchPhase::ENDED, kFinger, {_startX, _aimY});
            return Outcome::DONE;
        }
        case ScriptOp::KEY:
            input.key(c.text);
            return Outcome::DONE;
        case ScriptOp::REWARD:
            input.reward(c.flag, c.count);
            return Outcome::DONE;
        case ScriptOp::AD_CLOSED:
            input.adClosed(c.count, "reward");
            return Outcome::DONE;
        case ScriptOp::BACKGROUND:
            input.background();
            return Outcome::DONE;
        case ScriptOp::FOREGROUND:
            input.foreground();
            return Outcome::DONE;
        case ScriptOp::RESTART:
            if (!host.options().record.empty())
                return fail(Outcome::SCRIPT_ERROR, c,
                            "restart cannot be recorded: a record keeps one process");
            _restartLine = c.line + 1;
            next();
            return Outcome::RESTART;
        case ScriptOp::SCREENSHOT:
            if (!host.saveScreenshot(c.text))
                return fail(Outcome::HOST_ERROR, c, "cannot save the screenshot " + c.text);
            return Outcome::DONE;
        case ScriptOp::STATE:
            if (!writeTextFile(c.text, stateJson(host.frame())))
                return fail(Outcome::HOST_ERROR, c, "cannot write the state to " + c.text);
            return Outcome::DONE;
        case ScriptOp::EXPECT:
            return expect(host, c);
        case ScriptOp::QUIT:
            next();
            return Outcome::QUIT;
    }
    return Outcome::DONE;
}

Outcome ScriptRunner::shoot(HeadlessHost& host, const ScriptCommand& c) {
    HostInput& input = host.input();
    if (_sub <= 0) {
        // Waiting (counted as negative steps) until the board takes a shot.
        GameLayer* board = runningBoard();
        // May be null; the ball and the board are used only once boardTakesShots has said yes,
        // which requires both.
        Bullet* ball = waitingBall(board);
        if (!boardTakesShots(board)) {
            // _sub falls from 0 to -1800, one for each frame waited, and the following call fails
            // with "30 seconds" (1800 / 60).
            if (-_sub >= kShootTimeoutFrames)
                return fail(Outcome::SCRIPT_ERROR, c,
                            "the board took no shot for " +
                                std::to_string(kShootTimeoutFrames / 60) + " seconds");
            --_sub;
            return Outcome::FRAME;
        }
        const engine::Vec2 at = board->convertToWorldSpace(ball->getPosition());
        _startX = at.x;
        _aimY = at.y;
        input.touch(engine::TouchPhase::BEGAN, kFinger, at);
        _sub = 1;
        return Outcome::FRAME;
    }
    if (_sub <= kShotMoves) {
        // The finger stays at the ball's height and moves only in x: from a ball at 360, `shoot
        // 500` moves to 430, then 500, and lets go there.
        const float t = static_cast<float>(_sub) / kShotMoves;
        input.touch(engine::TouchPhase::MOVED, kFinger, {_startX + (c.x - _startX) * t, _aimY});
        ++_sub;
        return Outcome::FRAME;
    }
    input.touch(engine::TouchPhase::ENDED, kFinger, {c.x, _aimY});
    return Outcome::DONE;
}

Outcome ScriptRunner::expect(HeadlessHost& host, const ScriptCommand& c) {
    rapidjson::Document state;
    buildState(state, host.frame());
    // findStatePath may return a pointer to this value, so it has to live as long as `actual`.
    rapidjson::Value scratch;
    const rapidjson::Value* actual = findStatePath(state, c.text, scratch);
    const std::string expected = c.valueIsText ? "\"" + c.value + "\"" : c.value;
    const std::string shown = "expect " + c.text + " " + compareOpText(c.compare) + " " + expected;
    // A missing path fails whatever the operator, so even != or == null does not hold for it.
    if (!actual) return fail(Outcome::EXPECT_FAILED, c, shown + " failed: " + c.text + " is missing");
    if (holds(*actual, c.compare, c)) return Outcome::DONE;
    return fail(Outcome::EXPECT_FAILED, c,
                shown + " failed: " + c.text + " is " + toJson(*actual, false));
}

}  // namespace desktop

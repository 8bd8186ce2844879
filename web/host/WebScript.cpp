/*
 * Plays one script at a time over the app's frames. Starting parses the text or file and makes a
 * runner; beforeFrame then asks it before each game frame whether to go on, and afterFrame counts
 * the frame. Whatever stops the run goes through end, which keeps the code and message for later
 * reading.
 */
#include "web/host/WebScript.h"

#include "desktop/tools/Script.h"
#include "engine/director/Director.h"
#include "engine/view/GLView.h"

namespace web {

WebScript::WebScript(engine::Application& app) : _input(app, [this] { return _frames; }) {}

WebScript::~WebScript() = default;

void WebScript::start(const std::string& name, const std::string& text) {
    desktop::Script script;
    desktop::ScriptError error;
    // The old run is dropped before parsing, so a bad script leaves nothing running. The frame
    // count is not reset and keeps rising across runs.
    _runner.reset();
    if (!desktop::parseScript(name, text, script, error)) {
        end(2, error.message());
        return;
    }
    _code = kRunning;
    _message.clear();
    _runner = std::make_unique<desktop::ScriptRunner>(std::move(script));
}

void WebScript::startFile(const std::string& path) {
    desktop::Script script;
    desktop::ScriptError error;
    _runner.reset();
    if (!desktop::loadScript(path, script, error)) {
        end(2, error.message());
        return;
    }
    _code = kRunning;
    _message.clear();
    _runner = std::make_unique<desktop::ScriptRunner>(std::move(script));
}

bool WebScript::beforeFrame() {
    if (!_runner) return false;
    using Outcome = desktop::ScriptRunner::Outcome;
    switch (_runner->beforeFrame(*this)) {
        case Outcome::FRAME:
            return true;
        case Outcome::DONE:
        case Outcome::QUIT:
            end(0, "");
            break;
        case Outcome::RESTART:
            end(1, "restart: a page cannot start a new process (reload it instead)");
            break;
        case Outcome::SCRIPT_ERROR:
            end(2, _runner->message());
            break;
        case Outcome::EXPECT_FAILED:
            end(3, _runner->message());
            break;
        case Outcome::HOST_ERROR:
            end(1, _runner->message());
            break;
    }
    return false;
}

void WebScript::end(int code, const std::string& message) {
    _code = code;
    _message = message;
    // The runner goes last, because `message` may refer to a string it holds.
    _runner.reset();
}

bool WebScript::saveScreenshot(const std::string& path) {
    // Without a view the screenshot counts as failed.
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    return view && view->saveScreenshot(path);
}

}  // namespace web

#include "web/host/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "web/host/GLViewWeb.h"
#include "web/host/WebScript.h"

namespace web {

namespace {

// A frame time longer than this (a tab in the background, a stall) counts as this much.
constexpr double kLongestFrame = 0.25;
// The step of the first frame, and of every frame with fixedStep (the headless host's).
constexpr double kFixedStep = 1.0 / 60;
// Game frames a running script steps in one of the browser's.
constexpr int kScriptFramesPerFrame = 8;

engine::Application* g_app = nullptr;

}  // namespace

WebHost& WebHost::instance() {
    static WebHost host;
    return host;
}

bool WebHost::start(engine::ApplicationDelegate* delegate, const Options& options) {
    _options = options;
    // A run that repeats reads its seed as the time, as the headless host does.
    if (options.fixedStep) engine::pinWallClock(static_cast<std::time_t>(options.seed));
    engine::Random::seed(options.seed);
    std::srand(options.seed);
    _view = GLViewWeb::create("#canvas");
    if (!_view) return false;
    _view->retain();
    engine::Director::getInstance()->setOpenGLView(_view);
    desktop::ToastOverlay::setActive(&_toasts);
    g_app = new engine::Application(delegate);
    if (!g_app->launch()) {
        engine::log("web host: the app did not start");
        return false;
    }
    engine::log("web host: a %g x %g canvas, sound: %s, seed %u", _view->getFrameSize().width,
                _view->getFrameSize().height, engine::AudioEngine::getInstance()->backendName(),
                options.seed);
    if (!options.script.empty()) {
        _script = std::make_unique<WebScript>(*g_app);
        _script->startFile(options.script);
    }
    _lastTime = emscripten_get_now();
    // 0 frames per second: the browser's own animation frames.
    emscripten_set_main_loop(&WebHost::frame, 0, 0);
    return true;
}

WebHost::WebHost() = default;
WebHost::~WebHost() = default;

void WebHost::frame() {
    WebHost& host = instance();
    const double now = emscripten_get_now();
    double dt = std::min((now - host._lastTime) / 1000.0, kLongestFrame);
    if (host._frames == 0 || host._options.fixedStep) dt = kFixedStep;
    host._lastTime = now;
    if (host._script && host._script->running()) {
        // A script steps game frames of 1/60 s, several for each of the browser's.
        for (int i = 0; i < kScriptFramesPerFrame && host._script->beforeFrame(); ++i) {
            host.step(kFixedStep);
            host._script->afterFrame();
        }
    } else {
        host.step(dt);
    }
    host._lastFrameMs = emscripten_get_now() - now;
    host._totalFrameMs += host._lastFrameMs;
    if (host._options.frames >= 0 && host._frames >= host._options.frames) {
        engine::log("web host: %d frames drawn, stopped", host._frames);
        emscripten_cancel_main_loop();
    }
}

void WebHost::step(double dt) {
    engine::Director::getInstance()->mainLoop(static_cast<float>(dt));
    engine::AudioEngine::getInstance()->update(static_cast<float>(dt));
    _toasts.advance(static_cast<float>(dt));
    _toasts.draw();
    ++_frames;
}

void WebHost::runScript(const std::string& name, const std::string& text) {
    if (!g_app) return;
    if (!_script) _script = std::make_unique<WebScript>(*g_app);
    _script->start(name, text);
}

int WebHost::scriptCode() const {
    return _script ? _script->code() : 1;
}

std::string WebHost::scriptMessage() const {
    return _script ? _script->message() : "no app runs";
}

void WebHost::enterBackground() {
    if (!g_app || _background) return;
    _background = true;
    g_app->enterBackground();
    emscripten_pause_main_loop();
}

void WebHost::enterForeground() {
    if (!g_app || !_background) return;
    _background = false;
    g_app->enterForeground();
    _lastTime = emscripten_get_now();
    emscripten_resume_main_loop();
}

void WebHost::resize(int width, int height) {
    if (_view) _view->resize(width, height);
}

}  // namespace web

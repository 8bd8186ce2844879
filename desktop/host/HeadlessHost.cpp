#include "desktop/host/HeadlessHost.h"

#include <cstdio>

#include "desktop/host/HostSetup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/view/GLViewHeadless.h"

namespace desktop {

HeadlessHost::HeadlessHost(const HostOptions& options, engine::ApplicationDelegate* delegate)
    : _options(options), _app(std::make_unique<engine::Application>(delegate)) {
    _options.headless = true;
    if (_options.width <= 0 || _options.height <= 0) {
        _options.width = HostOptions::kDefaultWidth;
        _options.height = HostOptions::kDefaultHeight;
    }
    _options.frames = headlessFrames(_options);
}

HeadlessHost::~HeadlessHost() {
    finish();
}

bool HeadlessHost::start() {
    useHeadlessDataFolder();
    seedGenerators(chooseSeed(_options));
    engine::AudioEngine::useBackend(std::make_unique<engine::SilentAudioBackend>());
    if (wantsJvm(_options) && !startStandInJvm(standInJarPath())) return false;
    _view = engine::GLViewHeadless::create(_options.width, _options.height);
    if (!_view) return false;  // the view logged why
    _view->retain();
    engine::Director::getInstance()->setOpenGLView(_view);
    return _app->launch();
}

void HeadlessHost::step() {
    engine::Director::getInstance()->mainLoop(kFrameTime);
    // The frame ends as the window's does with its swap: the GL driver finishes the frame's
    // work and lets go of what it kept for it (without this Mesa holds every frame's buffers).
    if (_view) _view->swapBuffers();
    engine::AudioEngine::getInstance()->update(kFrameTime);
    ++_frames;
}

int HeadlessHost::run() {
    if (!start()) {
        engine::log("zorvane --headless: the app did not start");
        return 1;
    }
    while (_frames < _options.frames && !_view->windowShouldClose()) step();
    int status = 0;
    std::string shot;
    if (!_options.noScreenshot) {
        shot = _options.screenshot.empty() ? defaultScreenshotPath() : _options.screenshot;
        if (!_view->saveScreenshot(shot)) {
            engine::log("zorvane --headless: could not save the screenshot %s", shot.c_str());
            status = 1;
            shot.clear();
        }
    }
    std::printf("zorvane --headless: %d frames of %d x %d, seed %u, %d draw calls in the last\n",
                _frames, _options.width, _options.height, chooseSeed(_options),
                engine::Director::getInstance()->getRenderer()->getDrawnBatches());
    if (!shot.empty()) std::printf("screenshot: %s\n", shot.c_str());
    finish();
    return status;
}

void HeadlessHost::finish() {
    if (_finished) return;
    _finished = true;
    if (_app->isLaunched()) _app->enterBackground();
    engine::Director::getInstance()->reset();
    engine::AudioEngine::end();
    if (_view) {
        _view->release();
        _view = nullptr;
    }
}

}  // namespace desktop

/*
 * Runs an app off-screen in fixed time steps, from seeding to teardown. start() fixes the folders,
 * the random generators and the clock, then installs audio, the optional VM and the view before it
 * launches the app. Each step() then moves the director, the toasts and the audio on by the same
 * kFrameTime. finish() undoes the global set-up, and since the destructor calls it too, a failed
 * start is cleaned up as well.
 */
#include "desktop/host/HeadlessHost.h"

#include <sys/stat.h>

#include <cstdio>

#include "desktop/host/HostSetup.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/jni/JniCall.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLViewHeadless.h"

namespace desktop {

namespace {

// What drawing a frame does to the node tree besides drawing: every visible node puts its
// children in z order (rules that look children up by tag see that order).
void orderAsDrawn(engine::Node* node) {
    // A hidden node stops the walk for its whole subtree, so children below it keep the order they
    // had.
    if (!node->isVisible()) return;
    node->sortAllChildren();
    for (engine::Node* child : node->getChildren()) orderAsDrawn(child);
}

}  // namespace

HeadlessHost::HeadlessHost(const HostOptions& options, engine::ApplicationDelegate* delegate)
    : _options(options), _app(std::make_unique<engine::Application>(delegate)) {
    _options.headless = true;
    // One bad side replaces both: a width of 800 with a height of 0 gives the default width and
    // height.
    if (_options.width <= 0 || _options.height <= 0) {
        _options.width = HostOptions::kDefaultWidth;
        _options.height = HostOptions::kDefaultHeight;
    }
    _options.frames = headlessFrames(_options);
    // saveScreenshot() returns false for a simulated run, so without this run() would end with
    // exit code 1.
    if (_options.simulate) _options.noScreenshot = true;
    // The lambda reads frame() anew at each call, so inputs carry the current number. It holds
    // `this`, which stays valid because the host cannot be copied.
    _input = std::make_unique<HostInput>(*_app, [this] { return frame(); });
}

HeadlessHost::~HeadlessHost() {
    finish();
}

bool HeadlessHost::start() {
    useFolders(_options);
    useHeadlessDataFolder(resolvedScene(_options) == SceneChoice::GAME);
    // Seeds and clock are set before the launch, so that what the app draws at random while
    // starting already follows the seed.
    seedGenerators(chooseSeed(_options));
    // What the game seeds from "now" is seeded from the run's seed.
    engine::pinWallClock(static_cast<std::time_t>(chooseSeed(_options)));
    engine::AudioEngine::useBackend(std::make_unique<engine::SilentAudioBackend>());
    if (wantsJvm(_options)) {
        if (!startStandInJvm(standInJarPath(), standInProperties(_options))) return false;
        _java = true;
    }
    _input->setJavaSide(_java);
    ToastOverlay::setActive(&_toasts);
    engine::Director* director = engine::Director::getInstance();
    if (_options.simulate) {
        // Geometry only: the design resolution and touches as on the drawn view, no context.
        _view = engine::GLView::create("simulated");
        _view->setFrameSize(static_cast<float>(_options.width),
                            static_cast<float>(_options.height));
        director->setDrawHook([](engine::Scene* scene) { orderAsDrawn(scene); });
    } else {
        _view = engine::GLViewHeadless::create(_options.width, _options.height);
    }
    if (!_view) return false;  // the view logged why
    // This is the host's own reference, given back by release() in finish().
    _view->retain();
    director->setOpenGLView(_view);
    if (_options.screenshotEvery > 0) ::mkdir(_options.screenshotDir.c_str(), 0755);
    return _app->launch();
}

void HeadlessHost::step() {
    engine::Director* director = engine::Director::getInstance();
    // The stand-in's simulated ads count frames; those due answer now, from a Java thread,
    // and are handled at the start of this frame.
    if (_java)
        engine::callStaticVoidMethod("com/zorvane/game/platform/SimulatedAds", "tick", "()V");
    // Read before mainLoop(), because the frame itself may stop or start the animation; toasts go
    // by the state the frame began with.
    const bool running = director->isAnimating();
    director->mainLoop(kFrameTime);
    // Taken before the toast draws, which could otherwise add to the count.
    _sceneDrawCalls = director->getRenderer()->getDrawnBatches();
    if (running) {
        _toasts.advance(kFrameTime);
        if (!_options.simulate) _toasts.draw();
    }
    engine::AudioEngine::getInstance()->update(kFrameTime);
    // Without this the software GL keeps every frame's commands and the process grows.
    _view->swapBuffers();
    // Counted before the screenshot test, so a picture's number is the frames completed: with
    // screenshotEvery 30 and no offset, the first is /frame-000030.png, after the 30th step.
    ++_frames;
    if (_options.screenshotEvery > 0 && frame() % _options.screenshotEvery == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06d.png", frame());
        saveScreenshot(_options.screenshotDir + name);
    }
}

bool HeadlessHost::saveScreenshot(const std::string& path) {
    if (_options.simulate) {
        engine::log("zorvane --simulate: no picture %s: a simulated run draws nothing",
                    path.c_str());
        return false;
    }
    if (_view && _view->saveScreenshot(path)) return true;
    engine::log("zorvane --headless: could not save the screenshot %s", path.c_str());
    return false;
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
        shot = _options.screenshot.empty() ? defaultScreenshotPath(resolvedScene(_options))
                                           : _options.screenshot;
        if (!saveScreenshot(shot)) {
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

// The order matters: the app goes to the background while its scene is alive, the input and the
// toasts let go of what they point at, and then the director, the audio, the clock and the view
// are released. The flag is set first, so a second call returns at once.
void HeadlessHost::finish() {
    if (_finished) return;
    _finished = true;
    if (_app->isLaunched()) _app->enterBackground();
    _input->recordTo(nullptr);
    if (ToastOverlay::active() == &_toasts) ToastOverlay::setActive(nullptr);
    engine::Director::getInstance()->reset();
    engine::AudioEngine::end();
    engine::unpinWallClock();
    if (_view) {
        _view->release();
        _view = nullptr;
    }
}

}  // namespace desktop

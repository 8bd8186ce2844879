/*
 * Runs the application on a surface that the host owns, driven by the host's callbacks. start sets
 * the folders, surfaceCreated makes the view, and the first usable size in surfaceChanged launches
 * the application; from then on drawFrame advances the Director and the audio. Frames, touches and
 * keys that come before the launch do not reach the game. A later surfaceCreated keeps the view
 * and the application and rebuilds the GL objects. shutdown takes everything down but leaves the
 * installed factories and clock for another round.
 */
#include "engine/platform/app/SurfaceApp.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLContextLoss.h"
#include "engine/view/GLViewSurface.h"

namespace engine {

namespace {

// A steady clock is not moved by changes to the system time. Its zero point is arbitrary, so only
// differences between readings mean anything.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Codes are compared directly with KeyCode's numbers, so the host must send those values. Other
// codes make key() return false.
bool isKnownKey(int code) {
    using K = EventKeyboard::KeyCode;
    for (K known :
         {K::KEY_BACK, K::KEY_BACKSPACE, K::KEY_TAB, K::KEY_HOME, K::KEY_MENU, K::KEY_ENTER,
          K::KEY_SPACE, K::KEY_LEFT_ARROW, K::KEY_RIGHT_ARROW, K::KEY_UP_ARROW, K::KEY_DOWN_ARROW})
        if (code == static_cast<int>(known)) return true;
    return false;
}

}  // namespace

SurfaceApp& SurfaceApp::getInstance() {
    static SurfaceApp app;
    return app;
}

SurfaceApp::SurfaceApp() : _clock(&steadySeconds) {}

void SurfaceApp::setClock(Clock clock) {
    // An empty clock brings back the default. The restart is needed because readings of the new
    // clock cannot be compared with _lastTime from the old one.
    _clock = clock ? std::move(clock) : Clock(&steadySeconds);
    _clockRestarts = true;
}

void SurfaceApp::start(const std::string& assetFolder, const std::string& dataFolder) {
    FileUtils* files = FileUtils::getInstance();
    // Replaces the whole search list, the default resource root included. An empty folder leaves
    // the current setting alone.
    if (!assetFolder.empty()) files->setSearchPaths({assetFolder});
    if (!dataFolder.empty()) files->setWritablePath(dataFolder);
}

void SurfaceApp::surfaceCreated() {
    ++_surfacesCreated;
    if (!_view) {
        GLView* view = _viewFactory ? _viewFactory() : GLViewSurface::create("Zorvane");
        if (!view) {
            log("SurfaceApp: no view could be made on the new surface");
            return;
        }
        // This reference is our own and is paired with the release in shutdown.
        view->retain();
        _view = view;
        // A view factory may supply another kind of view, which has no such flag to set.
        if (auto* surface = dynamic_cast<GLViewSurface*>(view)) surface->setOpenGLReady(true);
        Director::getInstance()->setOpenGLView(view);
        return;
    }
    // A second creation means the old context is gone with every object made in it.
    if (auto* surface = dynamic_cast<GLViewSurface*>(_view)) surface->setOpenGLReady(true);
    // GL calls act on the current context, so it must be current before the objects are rebuilt in
    // it.
    _view->makeCurrent();
    recreateGLObjects(Director::getInstance()->getRenderer());
}

void SurfaceApp::surfaceChanged(int width, int height) {
    if (!_view) {
        log("SurfaceApp: surface changed to %d x %d before it was created", width, height);
        return;
    }
    if (width <= 0 || height <= 0) {
        log("SurfaceApp: surface size %d x %d refused", width, height);
        return;
    }
    // Set before the launch, so the view already has its real size when the application starts.
    _view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    // Without a delegate factory _app stays null, and the next size change tries again. A launch
    // that failed leaves _app set, so it is not repeated before shutdown.
    if (!_app) {
        launch();
        return;
    }
    if (_delegate && _app->isLaunched()) _delegate->applicationScreenSizeChanged(width, height);
}

void SurfaceApp::launch() {
    if (!_delegateFactory) {
        log("SurfaceApp: no application delegate was installed; nothing to launch");
        return;
    }
    // The application receives a raw pointer to the delegate, so the delegate is made first and
    // must outlive it.
    _delegate = _delegateFactory();
    _app = std::make_unique<Application>(_delegate.get());
    if (!_app->launch()) log("SurfaceApp: the application did not launch");
    _clockRestarts = true;
}

void SurfaceApp::drawFrame() {
    if (!isLaunched() || _paused) return;
    const double now = _clock();
    Director* director = Director::getInstance();
    // After a restart there is no earlier time to measure from, so one nominal interval stands in.
    // Otherwise the elapsed time is used, capped at kLongestFrame so that a stall does not become
    // one huge step.
    float dt = director->getAnimationInterval();
    if (!_clockRestarts) dt = static_cast<float>(std::min<double>(now - _lastTime, kLongestFrame));
    // A clock that runs backwards gives a step of 0, never a negative one.
    dt = std::max(dt, 0.f);
    _clockRestarts = false;
    _lastTime = now;
    _lastDt = dt;
    director->mainLoop(dt);
    AudioEngine::getInstance()->update(dt);
}

void SurfaceApp::pause() {
    if (!isLaunched() || _paused) return;
    _paused = true;
    _app->enterBackground();
}

void SurfaceApp::resume() {
    if (!_paused) return;
    _paused = false;
    // Keeps the time spent in the background out of the next frame's step.
    _clockRestarts = true;
    if (_app) _app->enterForeground();
}

void SurfaceApp::touchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    if (_view && isLaunched() && count > 0) _view->handleTouchesBegin(count, ids, xs, ys);
}

void SurfaceApp::touchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    if (_view && isLaunched() && count > 0) _view->handleTouchesMove(count, ids, xs, ys);
}

void SurfaceApp::touchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    if (_view && isLaunched() && count > 0) _view->handleTouchesEnd(count, ids, xs, ys);
}

void SurfaceApp::touchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    if (_view && isLaunched() && count > 0) _view->handleTouchesCancel(count, ids, xs, ys);
}

bool SurfaceApp::key(int code, bool pressed) {
    if (!isKnownKey(code)) return false;
    // Before the launch a known key is dropped here, yet still reported as handled.
    if (_view && isLaunched()) _view->handleKey(static_cast<EventKeyboard::KeyCode>(code), pressed);
    return true;
}

void SurfaceApp::shutdown() {
    // A paused application has already been told, so it does not enter the background twice.
    if (_app && _app->isLaunched() && !_paused) _app->enterBackground();
    // The Director is reset while the application, delegate and view still exist. The application
    // then goes before the delegate it points to, and the view's reference is given up last.
    Director::getInstance()->reset();
    _app.reset();
    _delegate.reset();
    if (_view) _view->release();
    _view = nullptr;
    _paused = false;
    _clockRestarts = true;
    _lastDt = 0;
    _surfacesCreated = 0;
}

}  // namespace engine

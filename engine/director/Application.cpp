/*
 * Forwards a host's launch, frame and background calls to the delegate and the director, with two
 * flags that filter out repeats. The delegate is a raw pointer that is not deleted here.
 */
#include "engine/director/Application.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"

namespace engine {

namespace {

Application* s_current = nullptr;

}  // namespace

Application::Application(ApplicationDelegate* delegate) : _delegate(delegate) {
    s_current = this;
}

Application::~Application() {
    // Destroying an older instance leaves a newer one current.
    if (s_current == this) s_current = nullptr;
}

Application* Application::getInstance() {
    return s_current;
}

bool Application::launch() {
    if (!_delegate) {
        log("Application: launch without a delegate");
        return false;
    }
    if (_launched) {
        log("Application: launched already");
        return true;
    }
    _delegate->initGLContextAttrs();
    // A refusal leaves the flag false, so a later launch() runs both delegate calls again.
    _launched = _delegate->applicationDidFinishLaunching();
    if (!_launched) log("Application: the delegate refused to launch");
    return _launched;
}

void Application::frame(float dt) {
    Director::getInstance()->mainLoop(dt);
}

void Application::runFrames(int count) {
    Director* director = Director::getInstance();
    // The interval is read on each pass, so a change made in one frame sets the next frame's step.
    for (int i = 0; i < count; ++i) director->mainLoop(director->getAnimationInterval());
}

void Application::enterBackground() {
    if (_inBackground || !_delegate) return;
    // Set before the delegate runs, so a nested call from it is ignored.
    _inBackground = true;
    _delegate->applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!_inBackground || !_delegate) return;
    _inBackground = false;
    _delegate->applicationWillEnterForeground();
}

}  // namespace engine

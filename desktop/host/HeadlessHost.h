// The headless host: the app in an off-screen frame (EGL surfaceless), frames of a fixed
// 1/60 s, every random generator seeded, silent audio, and a PNG of the last frame. A run
// with the same options gives the same pictures. Each frame is finished (glFinish), so that
// the software GL frees what the frame's commands held and a long run stays flat in memory.
// Tests drive it frame by frame.
#pragma once

#include <memory>
#include <string>

#include "desktop/host/HostInput.h"
#include "desktop/host/HostOptions.h"
#include "desktop/host/ToastOverlay.h"

namespace engine {
class Application;
class ApplicationDelegate;
class GLViewHeadless;
}  // namespace engine

namespace desktop {

class HeadlessHost {
  public:
    static constexpr float kFrameTime = 1.f / 60;

    // `delegate` must outlive the host.
    HeadlessHost(const HostOptions& options, engine::ApplicationDelegate* delegate);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Seeds, silent audio, the VM when asked, the view (set on the director), then the launch.
    // False (logged) when any of them fails.
    bool start();
    // One frame: the stand-in's ads that are due, the director's frame (queued functions,
    // actions, updates, timers, drawing, the autorelease pool), the toast over it, the audio
    // clock, the frame finished; then the numbered screenshot when one is due.
    void step();
    int framesRun() const { return _frames; }
    // The frame number of the run: the frames of this process plus those before a restart.
    int frame() const { return _options.frameOffset + _frames; }
    engine::GLViewHeadless* view() const { return _view; }
    HostInput& input() { return *_input; }
    ToastOverlay& toasts() { return _toasts; }
    const HostOptions& options() const { return _options; }
    bool javaSide() const { return _java; }
    // The draw calls of the last frame's scene (a toast over it not counted).
    int sceneDrawCalls() const { return _sceneDrawCalls; }
    // The last frame as a PNG; false (logged) when it cannot be saved.
    bool saveScreenshot(const std::string& path);
    // start(), the frames, the screenshot, finish(); prints what it did. Exit code 0 or 1.
    int run();
    // The app goes to the background (the game keeps its game in progress), then the scene,
    // the view and the audio engine are released. Runs once; the destructor calls it.
    void finish();

  private:
    HostOptions _options;
    std::unique_ptr<engine::Application> _app;
    std::unique_ptr<HostInput> _input;
    ToastOverlay _toasts;
    engine::GLViewHeadless* _view = nullptr;  // retained
    int _frames = 0;
    int _sceneDrawCalls = 0;
    bool _java = false;
    bool _finished = false;
};

}  // namespace desktop

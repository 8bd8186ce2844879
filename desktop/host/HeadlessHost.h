// The headless host: the app in an off-screen frame (EGL surfaceless), frames of a fixed
// 1/60 s, every random generator seeded, silent audio, and a PNG of the last frame. A run
// with the same options gives the same pictures. Each frame is finished (glFinish), so that
// the software GL frees what the frame's commands held and a long run stays flat in memory.
// Simulated (--simulate) it keeps every rule of the game and draws nothing: no GL context, no
// texture upload, no frame finish, only the children put in drawing order as a frame would,
// so the game goes exactly as a drawn run of the same options. Tests drive it frame by frame.
#pragma once

#include <memory>
#include <string>

#include "desktop/host/HostInput.h"
#include "desktop/host/HostOptions.h"
#include "desktop/host/ToastOverlay.h"
#include "desktop/tools/ScriptHost.h"

namespace engine {
class Application;
class ApplicationDelegate;
class GLView;
}  // namespace engine

namespace desktop {

class HeadlessHost : public ScriptHost {
  public:
    static constexpr float kFrameTime = 1.f / 60;

    // `delegate` must outlive the host.
    HeadlessHost(const HostOptions& options, engine::ApplicationDelegate* delegate);
    ~HeadlessHost() override;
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
    int frame() const override { return _options.frameOffset + _frames; }
    // The off-screen view, or the geometry-only view of a simulated run.
    engine::GLView* view() const { return _view; }
    bool simulated() const { return _options.simulate; }
    HostInput& input() override { return *_input; }
    ToastOverlay& toasts() { return _toasts; }
    const HostOptions& options() const { return _options; }
    bool javaSide() const { return _java; }
    // The draw calls of the last frame's scene (a toast over it not counted).
    int sceneDrawCalls() const { return _sceneDrawCalls; }
    // The last frame as a PNG; false (logged) when it cannot be saved or nothing is drawn.
    bool saveScreenshot(const std::string& path) override;
    bool recording() const override { return !_options.record.empty(); }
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
    engine::GLView* _view = nullptr;  // retained
    int _frames = 0;
    int _sceneDrawCalls = 0;
    bool _java = false;
    bool _finished = false;
};

}  // namespace desktop

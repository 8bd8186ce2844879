// The app as a phone drives it: an activity that hands in its asset and data folders at start,
// pauses and resumes, and a GL surface whose renderer reports the surface created (a new
// context), its size changed, and asks for each frame; touches and keys come from the surface.
// The JNI entry points (AppNatives.h) call these; everything runs on the surface's render
// thread (the Java side queues activity events there), one app per process.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/director/Application.h"

namespace engine {

class GLView;

class SurfaceApp {
  public:
    // A frame time longer than this (a stall, the first frame after a long draw) counts as this
    // much, as in the desktop window, so one frame never makes the game jump.
    static constexpr float kLongestFrame = 0.25f;

    // The game's application delegate, made when the first surface has its size.
    using DelegateFactory = std::function<std::unique_ptr<ApplicationDelegate>()>;
    // An autoreleased view on the surface whose context is current. The default is a
    // GLViewSurface drawing into framebuffer 0.
    using ViewFactory = std::function<GLView*()>;
    // Seconds on a steady clock; the default is std::chrono::steady_clock.
    using Clock = std::function<double()>;

    static SurfaceApp& getInstance();

    void setDelegateFactory(DelegateFactory factory) { _delegateFactory = std::move(factory); }
    void setViewFactory(ViewFactory factory) { _viewFactory = std::move(factory); }
    void setClock(Clock clock);

    // --- Activity ------------------------------------------------------------------------------
    // The folders the app unpacked its assets to and keeps its files in: the resource search
    // path and the key/value store's folder. Before the first surface.
    void start(const std::string& assetFolder, const std::string& dataFolder);
    // The delegate's background handler (it stores the game and stops the frame loop); frames
    // drawn while paused do nothing.
    void pause();
    // The delegate's foreground handler; the next frame counts one frame interval, not the
    // time spent in the background.
    void resume();

    // --- Surface -------------------------------------------------------------------------------
    // A new context is current. The first time the view is made; after that the context was
    // lost, so every GL object of the engine is made again.
    void surfaceCreated();
    // The frame size in pixels. The first time the app launches; after that the view takes
    // the new size and the delegate lays the design resolution again.
    void surfaceChanged(int width, int height);
    // One Director::mainLoop with the real time since the last frame (capped), then the audio
    // clock. Nothing before the launch or while paused.
    void drawFrame();

    // --- Input (pixels from the surface's top-left corner, ids name fingers) ------------------
    void touchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void touchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void touchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void touchesCancel(int count, const int ids[], const float xs[], const float ys[]);
    // The engine's key codes (EventKeyboard::KeyCode: back 6, home 21). True when the engine
    // knows the key (the app then treats the press as handled).
    bool key(int code, bool pressed);

    bool isLaunched() const { return _app && _app->isLaunched(); }
    bool isPaused() const { return _paused; }
    GLView* getView() const { return _view; }
    ApplicationDelegate* getDelegate() const { return _delegate.get(); }
    // The dt of the last frame drawn.
    float getLastFrameTime() const { return _lastDt; }
    int getSurfacesCreated() const { return _surfacesCreated; }

    // Back to a fresh process (tests): the app goes to the background if it runs, the
    // director is reset, the delegate and the view are dropped. The factories stay.
    void shutdown();

  private:
    SurfaceApp();
    void launch();

    DelegateFactory _delegateFactory;
    ViewFactory _viewFactory;
    Clock _clock;
    std::unique_ptr<ApplicationDelegate> _delegate;
    std::unique_ptr<Application> _app;
    GLView* _view = nullptr;  // retained
    bool _paused = false;
    bool _clockRestarts = true;  // the next frame counts one interval
    double _lastTime = 0;
    float _lastDt = 0;
    int _surfacesCreated = 0;
};

}  // namespace engine

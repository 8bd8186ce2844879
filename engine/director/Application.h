// The application frame: the delegate the game implements (launch, background, foreground)
// and the runner a host uses to start the app and to drive its frames.
#pragma once

namespace engine {

// The game's side of the application life cycle; the engine calls these on the main thread.
class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    // Asked before the view is made: set the surface bits with GLView::setGLContextAttrs.
    virtual void initGLContextAttrs() {}
    // Sets up the view and runs the first scene. False aborts the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The frame (the view's frame size, in pixels) changed after the launch. The view keeps
    // the design resolution's policy by itself; a delegate whose policy depends on the frame
    // lays the design resolution again here.
    virtual void applicationScreenSizeChanged(int width, int height) {}
};

// The host's handle on the app: one per process (the last one made is the current one).
class Application {
  public:
    explicit Application(ApplicationDelegate* delegate);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();
    ApplicationDelegate* getDelegate() const { return _delegate; }

    // Context attributes, then applicationDidFinishLaunching; returns what it returned.
    bool launch();
    // One frame of dt seconds through the director.
    void frame(float dt);
    // `count` frames of the director's animation interval (headless hosts).
    void runFrames(int count);
    // Forwarded once per change: a second background call while in the background is ignored.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return _inBackground; }
    bool isLaunched() const { return _launched; }

  private:
    ApplicationDelegate* _delegate;
    bool _launched = false;
    bool _inBackground = false;
};

}  // namespace engine

// The surface the engine draws into: the frame (window or off-screen surface, in device pixels),
// the design resolution laid over it with its policy, and the door through which hosts inject
// touches and keys (delivered to the director's event dispatcher in world space).
// Policies: with FIXED_WIDTH the design width stays and the height follows the frame's aspect
// (frame 1080 x 2400 on 720 x 1280 gives 720 x 1600); FIXED_HEIGHT keeps the height; both show
// the whole frame with the visible origin at (0, 0). Without a policy the design size is the
// frame size. The base class is pure geometry (tests, no GL); GLViewSDL is a window and
// GLViewHeadless an off-screen framebuffer.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventTouch.h"
#include "engine/math/Mat4.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/view/ResolutionPolicy.h"

namespace engine {

class Touch;

// Bits of the colour, depth and stencil buffers, asked for before the view is made.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

class GLView : public Ref {
  public:
    // Autoreleased geometry-only view (no GL context) of frame size 0 x 0 until set.
    static GLView* create(const std::string& viewName);
    ~GLView() override;

    // Asked by the application delegate before the view is made.
    static void setGLContextAttrs(const GLContextAttrs& attributes);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return _viewName; }

    // --- Context -------------------------------------------------------------------------------
    virtual bool isOpenGLReady() const { return false; }
    virtual void makeCurrent() {}
    // Shows the frame (the window) or finishes it (off-screen).
    virtual void swapBuffers() {}
    // Handles pending window events; resizes, input and close requests come out of here.
    virtual void pollEvents() {}
    virtual bool windowShouldClose() const { return _shouldClose; }
    void requestClose() { _shouldClose = true; }

    // --- Geometry ------------------------------------------------------------------------------
    // A size that is not positive is refused (logged) and the old one kept.
    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    // Keeps the request; a later frame size is fitted by the same policy.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy (the director's window size).
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the design area lies in the frame, in device pixels from the bottom-left.
    const Rect& getViewPortRect() const { return _viewPort; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // A frame point (device pixels, origin top-left, y down, as windows report it) in world
    // space (design pixels, origin bottom-left, y up).
    Vec2 convertFramePointToWorld(float x, float y) const;
    // The projection that maps the design size onto the viewport.
    Mat4 getProjection() const;
    // Sets the GL viewport of the design area inside the frame.
    void applyViewport() const;

    // --- Input from the host -------------------------------------------------------------------
    // Frame points as above; ids name fingers while they are down. A begin for an id that is
    // down cancels the old touch first; a move or end for an id that is not down is ignored.
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
    // One finger at a frame point (the mouse of a desktop window).
    void handleTouch(TouchPhase phase, int id, const Vec2& framePoint);
    void handleKey(EventKeyboard::KeyCode code, bool pressed);
    size_t getActiveTouchCount() const { return _touches.size(); }

    // --- Pictures ------------------------------------------------------------------------------
    // The pixels of the current framebuffer as RGBA rows, top row first. On a window call it
    // after drawing and before swapBuffers; off-screen the last frame stays readable.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // The same, saved as a PNG (no half-written file on failure).
    bool saveScreenshot(const std::string& path);

  protected:
    explicit GLView(std::string viewName) : _viewName(std::move(viewName)) {}
    void updateDesignResolution();
    virtual void bindFramebuffer() {}

    bool _shouldClose = false;

  private:
    enum class Phase { ENDED, CANCELLED };
    void finishTouches(int count, const int ids[], const float xs[], const float ys[], Phase phase);
    void dispatch(EventTouch::EventCode code, const std::vector<Touch*>& touches);

    std::string _viewName;
    Size _frameSize;
    Size _requestedDesignSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::UNKNOWN;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewPort;
    std::map<int, Touch*> _touches;  // fingers that are down, retained
};

}  // namespace engine

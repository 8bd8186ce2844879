// The surface the engine draws into, with its frame size in device pixels and the design
// resolution laid over it. Subclasses provide the GL context: a window (GLViewSDL) or an
// off-screen framebuffer (GLViewHeadless). The view turns window input into engine touches
// (locations in design space, y up) and key codes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/view/ResolutionPolicy.h"

namespace engine {

// Bits of the colour, depth and stencil buffers, asked for before the view is made.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

class GLView : public Ref {
  public:
    using TouchHandler = std::function<void(TouchPhase phase, int id, const Vec2& location)>;
    using KeyHandler = std::function<void(int keyCode, bool pressed)>;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();

    ~GLView() override;

    // --- Context ------------------------------------------------------------------------------
    virtual bool isOpenGLReady() const = 0;
    virtual void makeCurrent() = 0;
    // Shows the frame (the window) or finishes it (off-screen).
    virtual void swapBuffers() = 0;
    // Handles pending window events; resizes, input and close requests come out of here.
    virtual void pollEvents() {}
    virtual bool windowShouldClose() const { return _shouldClose; }
    void requestClose() { _shouldClose = true; }

    // --- Sizes --------------------------------------------------------------------------------
    const Size& getFrameSize() const { return _frameSize; }
    // The design size as set, adjusted by FIXED_WIDTH / FIXED_HEIGHT to the frame's aspect.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // The part of the design space that the frame shows.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The projection that maps the design size onto the viewport.
    Mat4 getProjection() const;
    // Sets the GL viewport of the design area inside the frame.
    void applyViewport() const;
    // A point of the frame in device pixels (origin top-left, y down) in design space (y up).
    Vec2 convertFramePointToDesign(const Vec2& framePoint) const;

    // --- Input --------------------------------------------------------------------------------
    void setTouchHandler(TouchHandler handler) { _touchHandler = std::move(handler); }
    void setKeyHandler(KeyHandler handler) { _keyHandler = std::move(handler); }
    // Entry points of window input (frame pixels); public so hosts and tests can inject input.
    void handleTouch(TouchPhase phase, int id, const Vec2& framePoint);
    void handleKey(int keyCode, bool pressed);

    // --- Pictures -----------------------------------------------------------------------------
    // The pixels of the current framebuffer as RGBA rows, top row first. On a window call it
    // after drawing and before swapBuffers; off-screen the last frame stays readable.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // The same, saved as a PNG (no half-written file on failure).
    bool saveScreenshot(const std::string& path);

  protected:
    GLView() = default;
    // Subclasses report the frame size (at start and on every resize).
    void setFrameSize(float width, float height);
    virtual void bindFramebuffer() {}

    bool _shouldClose = false;

  private:
    void updateDesignResolution();

    Size _frameSize;
    Size _requestedDesignSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::UNKNOWN;
    float _scaleX = 1, _scaleY = 1;
    float _viewportX = 0, _viewportY = 0, _viewportW = 0, _viewportH = 0;
    TouchHandler _touchHandler;
    KeyHandler _keyHandler;
};

}  // namespace engine

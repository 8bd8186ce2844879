// The view: the frame (the window or screen, in device pixels), the design resolution with its
// policy, and the door through which hosts inject touches and keys.
// Policies: with FIXED_WIDTH the design width stays and the height follows the frame's aspect
// (frame 1080 x 2400 on 720 x 1280 gives 720 x 1600); FIXED_HEIGHT keeps the height; both show
// the whole frame with the visible origin at (0, 0). Without a policy the design size is the
// frame size. Hosts subclass it for a real window; the base is pure geometry.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventTouch.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class Touch;

// The engine's resolution policies, by their numbers.
enum class ResolutionPolicy {
    EXACT_FIT = 0,     // both axes stretched to the frame, design size kept
    NO_BORDER = 1,     // one scale that fills the frame, the overflow cut off
    SHOW_ALL = 2,      // one scale that shows all of the design size, bars around it
    FIXED_HEIGHT = 3,  // design height kept, width follows the frame
    FIXED_WIDTH = 4,   // design width kept, height follows the frame
    UNKNOWN = 5,       // no design resolution: the design size is the frame size
};

// Bits of the GL surface the host asks for.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

class GLView : public Ref {
  public:
    // Autoreleased; a view of frame size 0 x 0 until the host sets one.
    static GLView* create(const std::string& viewName);
    ~GLView() override;

    // Asked by the application delegate before the view is made.
    static void setGLContextAttrs(const GLContextAttrs& attributes);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getViewName() const { return _viewName; }

    // --- Geometry --------------------------------------------------------------------------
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

    // --- Input from the host ---------------------------------------------------------------
    // Frame points as above; ids name fingers while they are down. A begin for an id that is
    // down cancels the old touch first; a move or end for an id that is not down is ignored.
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);
    void handleKey(EventKeyboard::KeyCode code, bool pressed);
    size_t getActiveTouchCount() const { return _touches.size(); }

    // --- Window hooks for hosts --------------------------------------------------------------
    virtual bool isOpenGLReady() { return true; }
    virtual void swapBuffers() {}
    virtual void pollEvents() {}
    virtual bool windowShouldClose() { return false; }
    virtual void end() {}

  protected:
    explicit GLView(std::string viewName) : _viewName(std::move(viewName)) {}
    void updateDesignResolution();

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

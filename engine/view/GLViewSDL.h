// A view in a resizable SDL2 window with a GLES2 context. The frame is the window's drawable
// size; resizing lays the design resolution over the new size again. The mouse stands in for
// one finger (touch id 0); Escape is the back key, Home the home key; closing the window sets
// windowShouldClose() and calls the close handler (the host sends the app to the background);
// minimising or hiding it calls the visibility handler (background), restoring it again.
#pragma once

#include <functional>
#include <string>

#include "engine/view/GLView.h"

struct SDL_Window;

namespace engine {

class GLViewSDL : public GLView {
  public:
    // A window of width x height screen points. Null, with a logged reason, on failure.
    static GLViewSDL* create(const std::string& title, int width, int height);
    ~GLViewSDL() override;

    bool isOpenGLReady() const override { return _context != nullptr; }
    void makeCurrent() override;
    void swapBuffers() override;
    void pollEvents() override;
    void setCloseHandler(std::function<void()> handler) { _closeHandler = std::move(handler); }
    // Called with false when the window is minimised or hidden, with true when it is back.
    void setVisibilityHandler(std::function<void(bool shown)> handler) {
        _visibilityHandler = std::move(handler);
    }
    bool isShown() const { return _shown; }
    // Sleeps until an event is pending or `milliseconds` pass; true when one is pending.
    static bool waitEvents(int milliseconds);

    // The engine key code of an SDL key code (0 for keys the engine does not use).
    static int keyCodeFromSDL(int sdlKey);

  private:
    GLViewSDL() : GLView("window") {}
    void updateFrameSize();
    void setShown(bool shown);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _mouseDown = false;
    bool _shown = true;
    std::function<void()> _closeHandler;
    std::function<void(bool)> _visibilityHandler;
};

}  // namespace engine

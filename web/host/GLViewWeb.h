// The view of the browser build: a WebGL context on the page's canvas (GLES2 calls, as on the
// phone). The frame is the canvas's size in device pixels; the page reports resizes, pointer
// events (each pointer a touch with its own id) and keys through the functions of WebExports.
#pragma once

#include "engine/view/GLView.h"

namespace web {

class GLViewWeb : public engine::GLView {
  public:
    // A context on the canvas of CSS selector `canvas`; null, with the reason logged, when the
    // browser gives none.
    static GLViewWeb* create(const char* canvas);
    ~GLViewWeb() override;

    bool isOpenGLReady() const override { return _context != 0; }
    void makeCurrent() override;
    // The browser shows the frame when the main-loop callback returns.
    void swapBuffers() override {}

    // The canvas's drawing buffer is `width` x `height` device pixels now.
    void resize(int width, int height);

  private:
    GLViewWeb() : GLView("web") {}
    int _context = 0;
};

}  // namespace web

// A view with no display: a GLES2 context from EGL on Mesa's surfaceless platform, drawing into
// an off-screen framebuffer of any size. Every headless view shares the process's one context
// (made on first use, kept until the process ends or loseContext), so textures and programs
// stay valid.
#pragma once

#include <string>

#include "engine/view/GLView.h"

namespace engine {

class GLViewHeadless : public GLView {
  public:
    // Null, with one logged line saying why, when EGL or the framebuffer cannot be made.
    static GLViewHeadless* create(int frameWidth, int frameHeight);
    ~GLViewHeadless() override;

    bool isOpenGLReady() const override { return _framebuffer != 0; }
    void makeCurrent() override;
    // Finishes the frame (glFinish); the pixels stay readable.
    void swapBuffers() override;
    // Reallocates the framebuffer for a new frame size.
    bool resize(int frameWidth, int frameHeight);
    // A new frame size reallocates the framebuffer too (a resized surface).
    void setFrameSize(float width, float height) override;

    // Destroys the process's context, as a phone does to a GL surface's context when its app
    // goes to the background, and makes a new one current: every GL name made so far is dead.
    // Views make their framebuffers again when next current; the engine's own objects come
    // back through recreateGLObjects. False (logged) when no new context can be made.
    static bool loseContext();

  protected:
    void bindFramebuffer() override;

  private:
    GLViewHeadless() : GLView("headless") {}
    bool createFramebuffer(int width, int height);
    void destroyFramebuffer();

    uint32_t _framebuffer = 0, _colorTexture = 0, _depthStencil = 0;
    int _framebufferWidth = 0, _framebufferHeight = 0;
    unsigned _contextGeneration = 0;  // of the context the framebuffer lives in
};

}  // namespace engine

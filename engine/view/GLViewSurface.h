// A view on a GL surface that the app made and keeps current on the thread that draws, as a
// phone's GL surface view does: the engine draws into the surface's framebuffer (0) and never
// makes, binds or swaps the context itself; the surface shows the frame after each draw.
#pragma once

#include <string>

#include "engine/view/GLView.h"

namespace engine {

class GLViewSurface : public GLView {
  public:
    // Autoreleased; not ready until the surface says its context is current.
    static GLViewSurface* create(const std::string& viewName);

    bool isOpenGLReady() const override { return _ready; }
    // The app's surface has (or no longer has) a current context.
    void setOpenGLReady(bool ready) { _ready = ready; }

  protected:
    void bindFramebuffer() override;

  private:
    explicit GLViewSurface(const std::string& viewName) : GLView(viewName) {}
    bool _ready = false;
};

}  // namespace engine

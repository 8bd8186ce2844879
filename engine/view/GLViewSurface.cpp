/*
 * Creates autoreleased surface views and directs their drawing to framebuffer 0.
 */
#include "engine/view/GLViewSurface.h"

#include "engine/renderer/GL.h"

namespace engine {

GLViewSurface* GLViewSurface::create(const std::string& viewName) {
    auto* view = new GLViewSurface(viewName);
    view->autorelease();
    return view;
}

void GLViewSurface::bindFramebuffer() {
    // GL calls need a current context, so an unready view binds nothing.
    if (_ready) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine

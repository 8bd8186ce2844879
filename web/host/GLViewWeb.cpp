/*
 * Ties an engine view to a WebGL context on a page canvas. create() makes the context first and
 * the view only if that worked, so a view it returns has a live context, which the destructor
 * gives back. The frame size starts as the canvas size and later follows resize().
 */
#include "web/host/GLViewWeb.h"

#include <emscripten/html5.h>

#include "engine/base/Log.h"

namespace web {

GLViewWeb* GLViewWeb::create(const char* canvas) {
    const engine::GLContextAttrs attrs = getGLContextAttrs();
    EmscriptenWebGLContextAttributes wanted;
    emscripten_webgl_init_context_attributes(&wanted);
    // WebGL takes only yes or no for these buffers, so any bit count above 0 becomes a yes.
    wanted.alpha = attrs.alphaBits > 0;
    wanted.depth = attrs.depthBits > 0;
    wanted.stencil = attrs.stencilBits > 0;
    wanted.antialias = attrs.multisamplingCount > 0;
    // The tests read the picture back after the frame; the phone's surface keeps it too.
    wanted.preserveDrawingBuffer = true;
    wanted.majorVersion = 1;  // WebGL 1 is GLES2
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas, &wanted);
    if (context <= 0) {
        engine::log("web view: the browser gives no WebGL context on %s (error %d)", canvas,
                    static_cast<int>(context));
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    GLViewWeb* view = new GLViewWeb();
    // The caller must retain the view to keep it, as WebHost::start does.
    view->autorelease();
    view->_context = static_cast<int>(context);
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(canvas, &w, &h);
    view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    return view;
}

GLViewWeb::~GLViewWeb() {
    if (_context) emscripten_webgl_destroy_context(_context);
}

void GLViewWeb::makeCurrent() {
    emscripten_webgl_make_context_current(_context);
}

void GLViewWeb::resize(int width, int height) {
    // An empty size is ignored and the last usable frame size stays.
    if (width <= 0 || height <= 0) return;
    const engine::Size& frame = getFrameSize();
    if (frame.width == width && frame.height == height) return;
    setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace web

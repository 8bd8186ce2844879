/*
 * Renders without a window: one EGL context serves the whole process, and each view draws into its
 * own framebuffer object inside it. ensureContext makes that context on first need and makes it
 * current again on later calls. loseContext destroys it and raises a generation number; a view
 * compares this with the number stored beside its framebuffer to learn whether its GL names still
 * mean anything. Stale names are dropped, not deleted, and the next bind makes the framebuffer
 * again at its last size.
 */
#include "engine/view/GLViewHeadless.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/renderer/GL.h"

namespace engine {

namespace {

// The display outlives a lost context, while the context is replaced.
struct HeadlessContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    bool tried = false;
    unsigned generation = 1;  // counts the contexts made, so views see a lost one
};

HeadlessContext& headlessContext() {
    static HeadlessContext ctx;
    return ctx;
}

bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    // A hit counts only as a whole word of the space-separated list. Looking for GL_OES_depth in
    // "GL_OES_depth_texture GL_OES_depth" rejects the first hit, which is followed by an
    // underscore, and goes on to the second.
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

bool createContext(HeadlessContext& h);

// Makes the process's surfaceless EGL context current; false with a logged reason.
bool ensureContext() {
    HeadlessContext& h = headlessContext();
    if (h.context != EGL_NO_CONTEXT) {
        // Repeated on each call, since other code may have made a different context current
        // meanwhile.
        return eglMakeCurrent(h.display, EGL_NO_SURFACE, EGL_NO_SURFACE, h.context) == EGL_TRUE;
    }
    // After one failed attempt later calls fail quietly, without the same log lines again, until
    // loseContext clears the flag.
    if (h.tried) return false;
    h.tried = true;
    // The display is still initialised after a lost context, so only the context has to be made.
    if (h.display != EGL_NO_DISPLAY) return createContext(h);
    // With EGL_NO_DISPLAY this asks for the client extensions, readable before any display exists.
    // Where EGL does not support the query it returns null, which hasExtension takes as an empty
    // list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        log("headless view: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");
        return false;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        log("headless view: eglGetPlatformDisplayEXT is missing");
        return false;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        log("headless view: cannot initialise the surfaceless EGL display (0x%x)", eglGetError());
        return false;
    }
    // Stored only after eglInitialize has succeeded, so a set display is an initialised one.
    h.display = display;
    return createContext(h);
}

// A GLES2 context on the initialised display, made current.
bool createContext(HeadlessContext& h) {
    EGLDisplay display = h.display;
    eglBindAPI(EGL_OPENGL_ES_API);
    // The surface type must be given as 0: left out, it defaults to EGL_WINDOW_BIT, and configs
    // without window support would not match.
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                  EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttrs, &config, 1, &count) || count < 1) {
        log("headless view: no EGL config for OpenGL ES 2");
        return false;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttrs);
    if (context == EGL_NO_CONTEXT) {
        log("headless view: cannot create a GLES2 context (0x%x)", eglGetError());
        return false;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        log("headless view: cannot make the surfaceless context current (0x%x)", eglGetError());
        eglDestroyContext(display, context);
        return false;
    }
    h.context = context;
    return true;
}

}  // namespace

GLViewHeadless* GLViewHeadless::create(int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) {
        log("headless view: invalid frame size %d x %d", frameWidth, frameHeight);
        return nullptr;
    }
    if (!ensureContext()) return nullptr;
    auto* view = new GLViewHeadless();
    if (!view->createFramebuffer(frameWidth, frameHeight)) {
        // createFramebuffer has already deleted its names and zeroed them, so the destructor does
        // no GL work here.
        view->release();
        return nullptr;
    }
    // Comes after createFramebuffer, so the sizes already match and this call only updates the
    // geometry.
    view->setFrameSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    view->autorelease();
    return view;
}

GLViewHeadless::~GLViewHeadless() {
    // The generation is checked first because, after a loss, the same numbers may name objects of
    // the new context, and deleting them would destroy another owner's work.
    if (_framebuffer && _contextGeneration == headlessContext().generation && ensureContext())
        destroyFramebuffer();
}

bool GLViewHeadless::loseContext() {
    HeadlessContext& h = headlessContext();
    if (h.context != EGL_NO_CONTEXT) {
        // Unbound first, because EGL puts off destroying a context for as long as it is current.
        eglMakeCurrent(h.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(h.display, h.context);
        h.context = EGL_NO_CONTEXT;
    }
    // Marks the existing framebuffers as stale, and the cleared flag below lets ensureContext try
    // again.
    ++h.generation;
    h.tried = false;
    return ensureContext();
}

void GLViewHeadless::setFrameSize(float width, float height) {
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // Whole pixels are compared, so 800.6 after 800 keeps the framebuffer. The reallocation comes
    // before the geometry: if it fails, the early return leaves the frame size and the design fit
    // as they were.
    if (w > 0 && h > 0 && (w != _framebufferWidth || h != _framebufferHeight) && _framebuffer &&
        ensureContext()) {
        if (_contextGeneration == headlessContext().generation)
            destroyFramebuffer();
        else
            _framebuffer = _colorTexture = _depthStencil = 0;  // died with their context
        if (!createFramebuffer(w, h)) return;
    }
    GLView::setFrameSize(width, height);
}

// Needs the context to be current, and leaves the new framebuffer bound on success.
bool GLViewHeadless::createFramebuffer(int width, int height) {
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has a single level, so
    // sampling it would treat it as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    bool packed = hasExtension(extensions, "GL_OES_packed_depth_stencil");
    // With the extension one renderbuffer serves depth and stencil together; without it there are
    // 16 bits of depth and no stencil.
    glRenderbufferStorage(GL_RENDERBUFFER, packed ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT16,
                          width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (packed)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Stored before the status is examined, so destroyFramebuffer can find and delete the names of
    // an incomplete framebuffer.
    _framebufferWidth = width;
    _framebufferHeight = height;
    _contextGeneration = headlessContext().generation;
    _framebuffer = fbo;
    _colorTexture = color;
    _depthStencil = depth;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("headless view: the %d x %d framebuffer is incomplete (0x%x)", width, height, status);
        destroyFramebuffer();
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

// The names must belong to the current context. The size fields are left alone.
void GLViewHeadless::destroyFramebuffer() {
    GLuint fbo = _framebuffer, color = _colorTexture, depth = _depthStencil;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    _framebuffer = _colorTexture = _depthStencil = 0;
}

void GLViewHeadless::makeCurrent() {
    if (ensureContext()) bindFramebuffer();
}

void GLViewHeadless::bindFramebuffer() {
    // createFramebuffer stores the current generation, so the rebuild happens once per lost
    // context. The earlier picture is gone.
    if (_contextGeneration != headlessContext().generation) {
        // Made in a context that is gone: its names are dead, so none is deleted.
        _framebuffer = _colorTexture = _depthStencil = 0;
        if (!createFramebuffer(_framebufferWidth, _framebufferHeight)) return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

void GLViewHeadless::swapBuffers() {
    glFinish();
}

bool GLViewHeadless::resize(int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || !ensureContext()) return false;
    makeCurrent();  // a framebuffer of a lost context is made again first
    setFrameSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    // setFrameSize returns nothing, so success is read from the framebuffer itself; a failed
    // allocation leaves _framebuffer at 0.
    return _framebuffer != 0 && _framebufferWidth == frameWidth &&
           _framebufferHeight == frameHeight;
}

}  // namespace engine

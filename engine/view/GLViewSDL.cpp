/*
 * Opens a desktop window with a GLES2 context through SDL and feeds its events to the base view.
 * create sets up video, attributes, window and context in that order, then takes the frame size
 * from the drawable. From then on pollEvents drains SDL's queue and turns it into resizes,
 * touches, keys, and calls to the close and visibility handlers, with the left mouse button acting
 * as finger 0.
 */
#include "engine/view/GLViewSDL.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/renderer/GL.h"

namespace engine {

GLViewSDL* GLViewSDL::create(const std::string& title, int width, int height) {
    // SDL counts the starts of a subsystem, so each view pairs this with the SDL_QuitSubSystem in
    // its destructor, and video stops with the last user.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("window: cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    // The getter returns a copy; binding it to a const reference keeps that copy alive until
    // create ends.
    const GLContextAttrs& attrs = getGLContextAttrs();
    // These have to be set before SDL_CreateWindow, because SDL chooses the window's pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisamplingCount > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    auto* view = new GLViewSDL();
    view->_window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!view->_window) {
        log("window: cannot open a %d x %d window: %s", width, height, SDL_GetError());
        // Once the view exists, a failure goes through release: the destructor frees whatever was
        // made so far and balances the video start.
        view->release();
        return nullptr;
    }
    view->_context = SDL_GL_CreateContext(view->_window);
    if (!view->_context) {
        log("window: cannot create a GLES2 context: %s", SDL_GetError());
        view->release();
        return nullptr;
    }
    SDL_GL_MakeCurrent(view->_window, view->_context);
    SDL_GL_SetSwapInterval(1);
    view->updateFrameSize();
    view->autorelease();
    return view;
}

GLViewSDL::~GLViewSDL() {
    // The context goes before the window it was made for, and video last. After a failed create
    // either pointer may be null, hence the checks.
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GLViewSDL::makeCurrent() {
    SDL_GL_MakeCurrent(_window, _context);
}

void GLViewSDL::swapBuffers() {
    SDL_GL_SwapWindow(_window);
}

void GLViewSDL::updateFrameSize() {
    int w = 0, h = 0;
    // Gives pixels, which on a high-density screen outnumber the window's points. The base class
    // refuses an empty drawable and keeps the last size.
    SDL_GL_GetDrawableSize(_window, &w, &h);
    setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

int GLViewSDL::keyCodeFromSDL(int sdlKey) {
    switch (sdlKey) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return static_cast<int>(EventKeyboard::KeyCode::KEY_BACK);
        case SDLK_HOME:
        case SDLK_AC_HOME:
            return static_cast<int>(EventKeyboard::KeyCode::KEY_HOME);
        // handleKey drops KEY_NONE, so the remaining keys produce no event.
        default:
            return static_cast<int>(EventKeyboard::KeyCode::KEY_NONE);
    }
}

void GLViewSDL::setShown(bool shown) {
    if (shown == _shown) return;
    // Stored before the handler runs, so a nested report of the same state stops at the check
    // above.
    _shown = shown;
    if (_visibilityHandler) _visibilityHandler(shown);
}

bool GLViewSDL::waitEvents(int milliseconds) {
    // With a null event pointer SDL leaves the event in the queue, so the next pollEvents still
    // receives it. False means that the time ran out or SDL failed.
    return SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
}

void GLViewSDL::pollEvents() {
    // Window coordinates are in screen points; the frame is in drawable pixels.
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(_window, &windowW, &windowH);
    // A frame 1600 pixels wide in a window of 800 points gives 2, so a click at x = 100 lands on
    // pixel 200. A window reported as zero wide falls back to 1 instead of dividing by zero.
    float toPixelsX = windowW > 0 ? getFrameSize().width / windowW : 1.f;
    float toPixelsY = windowH > 0 ? getFrameSize().height / windowH : 1.f;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                _shouldClose = true;
                if (_closeHandler) _closeHandler();
                break;
            case SDL_WINDOWEVENT:
                // SIZE_CHANGED also arrives when the program itself resizes the window; SDL sends
                // RESIZED only for outside changes.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateFrameSize();
                // Minimised or hidden: the app goes to the background; back on screen: it
                // returns. Each change is reported once.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    setShown(false);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN ||
                    e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    setShown(true);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    _mouseDown = true;
                    handleTouch(TouchPhase::BEGAN, 0,
                                Vec2(e.button.x * toPixelsX, e.button.y * toPixelsY));
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion with no button down is mere hovering, which has no counterpart among
                // touches.
                if (_mouseDown)
                    handleTouch(TouchPhase::MOVED, 0,
                                Vec2(e.motion.x * toPixelsX, e.motion.y * toPixelsY));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release is forwarded only if its press was seen here, so each ENDED follows a
                // BEGAN.
                if (e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                    _mouseDown = false;
                    handleTouch(TouchPhase::ENDED, 0,
                                Vec2(e.button.x * toPixelsX, e.button.y * toPixelsY));
                }
                break;
            case SDL_KEYDOWN:
                // SDL repeats KEYDOWN while a key is held; skipping the repeats gives handlers one
                // press per hold.
                if (!e.key.repeat) handleKey(static_cast<EventKeyboard::KeyCode>(keyCodeFromSDL(e.key.keysym.sym)), true);
                break;
            case SDL_KEYUP:
                handleKey(static_cast<EventKeyboard::KeyCode>(keyCodeFromSDL(e.key.keysym.sym)), false);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine

/*
 * Fits a design resolution into the frame, turns host input in frame pixels into world-space
 * events, and reads the framebuffer back as a picture. A new frame size or design request ends in
 * updateDesignResolution, which recomputes the design size, scales and viewport that point
 * conversion, projection and GL viewport all use. Touches pass from the handle methods through the
 * _touches map, which holds one reference for each finger that is down, to dispatch, which sends a
 * batch as one event through the director's dispatcher.
 */
#include "engine/view/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {

// A function-local static exists from the first call on, so the attributes can be set before any
// view is made.
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attributes;
    return attributes;
}

}  // namespace

GLView* GLView::create(const std::string& viewName) {
    auto* view = new GLView(viewName);
    view->autorelease();
    return view;
}

// Fingers still down are released here without a CANCELLED event.
GLView::~GLView() {
    for (auto& [id, touch] : _touches) touch->release();
}

void GLView::setGLContextAttrs(const GLContextAttrs& attributes) {
    contextAttrs() = attributes;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs();
}

// --- Geometry ------------------------------------------------------------------------------

void GLView::setFrameSize(float width, float height) {
    // Written as !(x > 0) so that NaN is refused too; x <= 0 would let it through.
    if (!(width > 0) || !(height > 0)) {
        log("GLView \"%s\": frame size %g x %g is not positive; kept %g x %g", _viewName.c_str(),
            width, height, _frameSize.width, _frameSize.height);
        return;
    }
    _frameSize = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0) || !(height > 0)) {
        log("GLView \"%s\": design size %g x %g is not positive; ignored", _viewName.c_str(), width,
            height);
        return;
    }
    // Kept apart from _designSize, which the policy may change: each refit starts from the
    // request, so repeated resizes do not pile up rounding.
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    const Size frame = _frameSize;
    // Without a policy the frame itself is the design size. With a policy but no frame yet, the
    // request stands at scale 1 until a frame size arrives.
    if (_policy == ResolutionPolicy::UNKNOWN || frame.width <= 0 || frame.height <= 0) {
        _designSize = _policy == ResolutionPolicy::UNKNOWN ? frame : _requestedDesignSize;
        _scaleX = _scaleY = 1;
        _viewPort = Rect(Vec2::ZERO, frame);
        return;
    }
    Size design = _requestedDesignSize;
    // Device pixels per design unit on each axis. The divisors are positive, because the policy
    // leaves UNKNOWN only after setDesignResolutionSize has checked the size.
    float sx = frame.width / design.width, sy = frame.height / design.height;
    switch (_policy) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            // The larger scale fills the frame and crops the design: frame 1080 x 2400 on 720 x
            // 1280 gives 1.5 and 1.875, so 1.875 wins and the area is 1350 pixels wide.
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::SHOW_ALL:
            // The smaller scale shows the whole design and leaves bars: the same sizes give 1.5,
            // an area of 1080 x 1920 with 240 pixels free above and below.
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            sx = sy;
            // Rounded up so that the design area covers the whole frame.
            design.width = std::ceil(frame.width / sx);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            // Rounding up can push the area slightly past the frame: 2401 pixels at scale 1.5 are
            // 1600.67 units, and 1601 units take 2401.5 pixels.
            design.height = std::ceil(frame.height / sy);
            break;
        case ResolutionPolicy::UNKNOWN:
            break;
    }
    _designSize = design;
    _scaleX = sx;
    _scaleY = sy;
    const float w = design.width * sx, h = design.height * sy;
    // Centred in the frame. The origin is negative where the design overflows, as in (1080 - 1350)
    // / 2 = -135.
    _viewPort = Rect((frame.width - w) / 2, (frame.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const {
    // NO_BORDER crops the design, so the visible part is the frame measured in design units: 1080
    // / 1.875 = 576 of 720.
    if (_policy == ResolutionPolicy::NO_BORDER)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return Vec2((_designSize.width - visible.width) / 2,
                    (_designSize.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

Vec2 GLView::convertFramePointToWorld(float x, float y) const {
    // The viewport's origin counts from the bottom, so y is flipped before it is subtracted. With
    // scale 1.5 and origin (0, 240) in a 1080 x 2400 frame, point (540, 2160) lies 240 above the
    // bottom and becomes (360, 0). Points in the bars fall outside the design area; nothing clamps
    // them.
    const float fromBottom = _frameSize.height - y;
    return Vec2((x - _viewPort.origin.x) / _scaleX, (fromBottom - _viewPort.origin.y) / _scaleY);
}

// --- Input ---------------------------------------------------------------------------------

void GLView::dispatch(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // Kept alive even if a handler makes the host end them meanwhile.
    for (Touch* touch : touches) touch->retain();
    // The event lives on the stack, so a handler must not keep its address after the dispatch.
    EventTouch event(code, touches);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    for (Touch* touch : touches) touch->release();
}

void GLView::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    std::vector<Touch*> began;
    for (int i = 0; i < count; ++i) {
        auto stale = _touches.find(ids[i]);
        if (stale != _touches.end()) {
            // The end of the previous touch of this finger never arrived.
            Touch* old = stale->second;
            // Erased before the dispatch, so a handler that calls back into the input methods no
            // longer finds the old touch under this id.
            _touches.erase(stale);
            dispatch(EventTouch::EventCode::CANCELLED, {old});
            old->release();
        }
        auto* touch = new Touch();
        touch->setTouchInfo(ids[i], convertFramePointToWorld(xs[i], ys[i]));
        // The map takes over the reference from new; began only borrows the pointer.
        _touches[ids[i]] = touch;
        began.push_back(touch);
    }
    dispatch(EventTouch::EventCode::BEGAN, began);
}

void GLView::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    std::vector<Touch*> moved;
    for (int i = 0; i < count; ++i) {
        auto found = _touches.find(ids[i]);
        if (found == _touches.end()) continue;
        found->second->moveTo(convertFramePointToWorld(xs[i], ys[i]));
        moved.push_back(found->second);
    }
    dispatch(EventTouch::EventCode::MOVED, moved);
}

void GLView::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    finishTouches(count, ids, xs, ys, Phase::ENDED);
}

void GLView::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    finishTouches(count, ids, xs, ys, Phase::CANCELLED);
}

// Touches leave the map before the event goes out, so handlers already see them missing from
// getActiveTouchCount, and a new begin for the same id is not taken for a stale one. An id listed
// twice is finished once, since the second lookup finds nothing.
void GLView::finishTouches(int count, const int ids[], const float xs[], const float ys[],
                           Phase phase) {
    std::vector<Touch*> finished;  // taken out of _touches, so owned here
    for (int i = 0; i < count; ++i) {
        auto found = _touches.find(ids[i]);
        if (found == _touches.end()) continue;
        found->second->moveTo(convertFramePointToWorld(xs[i], ys[i]));
        finished.push_back(found->second);
        _touches.erase(found);
    }
    auto code =
        phase == Phase::ENDED ? EventTouch::EventCode::ENDED : EventTouch::EventCode::CANCELLED;
    dispatch(code, finished);
    for (Touch* touch : finished) touch->release();
}

void GLView::handleTouch(TouchPhase phase, int id, const Vec2& framePoint) {
    const float x = framePoint.x, y = framePoint.y;
    switch (phase) {
        case TouchPhase::BEGAN:
            handleTouchesBegin(1, &id, &x, &y);
            break;
        case TouchPhase::MOVED:
            handleTouchesMove(1, &id, &x, &y);
            break;
        case TouchPhase::ENDED:
            handleTouchesEnd(1, &id, &x, &y);
            break;
        case TouchPhase::CANCELLED:
            handleTouchesCancel(1, &id, &x, &y);
            break;
    }
}

void GLView::handleKey(EventKeyboard::KeyCode code, bool pressed) {
    if (code == EventKeyboard::KeyCode::KEY_NONE) return;  // keys the engine has no code for
    EventKeyboard event(code, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

// --- GL and pictures -----------------------------------------------------------------------

Mat4 GLView::getProjection() const {
    return Renderer::projectionForDesignSize(_designSize);
}

void GLView::applyViewport() const {
    // The origin is truncated toward zero while the size is rounded to the nearest pixel: -0.25
    // becomes 0 and 2401.5 becomes 2402.
    glViewport(static_cast<GLint>(_viewPort.origin.x), static_cast<GLint>(_viewPort.origin.y),
               static_cast<GLsizei>(_viewPort.size.width + 0.5f),
               static_cast<GLsizei>(_viewPort.size.height + 0.5f));
}

bool GLView::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!isOpenGLReady()) {
        log("screenshot: the view has no GL context");
        return false;
    }
    // The context must be current before any GL call, and the view's own framebuffer bound before
    // the read, or the pixels would come from whatever was bound last.
    makeCurrent();
    bindFramebuffer();
    width = static_cast<int>(_frameSize.width);
    height = static_cast<int>(_frameSize.height);
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // The buffer has no padding between rows. A larger alignment left set elsewhere could add
    // some: at 8, a row of 3 pixels would take 16 bytes instead of 12 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows start at the bottom; pictures start at the top.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> row(rowBytes);
    // Swaps each row with its mirror image. With an odd height the middle row stays: of 5 rows, 0
    // swaps with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * rowBytes;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * rowBytes;
        std::copy(a, a + rowBytes, row.begin());
        std::copy(b, b + rowBytes, a);
        std::copy(row.begin(), row.end(), b);
    }
    return true;
}

bool GLView::saveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!readPixels(rgba, width, height)) {
        log("screenshot %s: nothing to read", path.c_str());
        return false;
    }
    return Image::savePNG(path, rgba.data(), width, height);
}

}  // namespace engine

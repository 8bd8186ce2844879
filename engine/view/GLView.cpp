#include "engine/view/GLView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

namespace engine {

namespace {
GLContextAttrs g_contextAttrs;
}

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    g_contextAttrs = attrs;
}

const GLContextAttrs& GLView::getGLContextAttrs() {
    return g_contextAttrs;
}

GLView::~GLView() = default;

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("design resolution %g x %g refused: both sides must be above 0", width, height);
        return;
    }
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    const Size& frame = _frameSize;
    if (_policy == ResolutionPolicy::UNKNOWN || frame.width <= 0 || frame.height <= 0) {
        _designSize = _policy == ResolutionPolicy::UNKNOWN ? frame : _requestedDesignSize;
        _scaleX = _scaleY = 1;
        _viewportX = _viewportY = 0;
        _viewportW = frame.width;
        _viewportH = frame.height;
        return;
    }
    _designSize = _requestedDesignSize;
    _scaleX = frame.width / _designSize.width;
    _scaleY = frame.height / _designSize.height;
    switch (_policy) {
        case ResolutionPolicy::NO_BORDER:
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            _scaleX = _scaleY = std::min(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            _designSize.width = frame.width / _scaleX;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designSize.height = frame.height / _scaleY;
            break;
        default:
            break;
    }
    _viewportW = _designSize.width * _scaleX;
    _viewportH = _designSize.height * _scaleY;
    _viewportX = (frame.width - _viewportW) / 2;
    _viewportY = (frame.height - _viewportH) / 2;
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER)
        return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return {(_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2};
    }
    return Vec2::ZERO;
}

Mat4 GLView::getProjection() const {
    return Renderer::projectionForDesignSize(_designSize);
}

void GLView::applyViewport() const {
    glViewport(static_cast<GLint>(_viewportX), static_cast<GLint>(_viewportY),
               static_cast<GLsizei>(_viewportW + 0.5f), static_cast<GLsizei>(_viewportH + 0.5f));
}

Vec2 GLView::convertFramePointToDesign(const Vec2& p) const {
    return {(p.x - _viewportX) / _scaleX, (_frameSize.height - p.y - _viewportY) / _scaleY};
}

void GLView::handleTouch(TouchPhase phase, int id, const Vec2& framePoint) {
    if (_touchHandler) _touchHandler(phase, id, convertFramePointToDesign(framePoint));
}

void GLView::handleKey(int keyCode, bool pressed) {
    if (_keyHandler && keyCode != 0) _keyHandler(keyCode, pressed);
}

bool GLView::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!isOpenGLReady()) {
        log("screenshot: the view has no GL context");
        return false;
    }
    makeCurrent();
    bindFramebuffer();
    width = static_cast<int>(_frameSize.width);
    height = static_cast<int>(_frameSize.height);
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows start at the bottom; pictures start at the top.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * width * 4;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * width * 4;
        std::copy(a, a + row.size(), row.begin());
        std::copy(b, b + row.size(), a);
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

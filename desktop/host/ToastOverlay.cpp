/*
 * Holds one toast's text with a countdown and turns it into a drawable box only when it is drawn.
 * show() stores the text, refills the clock and marks the node stale, so it needs no renderer; the
 * next draw() that finds a ready view and renderer builds the box. advance() runs the clock down,
 * and at zero draw() returns at once. The active overlay is a plain pointer shared by the process,
 * set from outside and not owned here.
 */
#include "desktop/host/ToastOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/view/GLView.h"

namespace desktop {

namespace {

constexpr const char* kFont = "font/856-CAI978.TTF";
constexpr float kFontSize = 30;
constexpr float kPadX = 32, kPadY = 18, kRadius = 24;
// The text wraps at this width, as a phone's toast does.
constexpr float kMaxTextWidth = 560;
// Dark grey at 80 % coverage, premultiplied.
constexpr uint8_t kBoxAlpha = 204, kBoxGrey = 40;

ToastOverlay* g_active = nullptr;

// A rounded box of width x height with corners of `radius`, its edges smoothed over a pixel.
engine::Texture2D* roundedBox(int width, int height, float radius) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Distance outside the rounded corner's circle (0 inside the box's straight parts).
            const float cx = std::clamp(px, radius, width - radius);
            const float cy = std::clamp(py, radius, height - radius);
            const float d = std::hypot(px - cx, py - cy) - radius;
            const float cover = std::clamp(0.5f - d, 0.f, 1.f);
            const uint8_t a = static_cast<uint8_t>(std::lround(kBoxAlpha * cover));
            // The grey is scaled by the alpha: full cover gives a = 204 and c = 32, half cover 102
            // and 16.
            const uint8_t c = static_cast<uint8_t>(std::lround(kBoxGrey * (a / 255.f)));
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = c;
            p[3] = a;
        }
    }
    auto* texture = new engine::Texture2D();
    if (!texture->initWithData(rgba.data(), width, height, true)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

}  // namespace

ToastOverlay::~ToastOverlay() {
    // Only its own registration is cleared, so an overlay set since then stays active.
    if (g_active == this) g_active = nullptr;
    if (_node) _node->release();
}

ToastOverlay* ToastOverlay::active() {
    return g_active;
}

void ToastOverlay::setActive(ToastOverlay* overlay) {
    g_active = overlay;
}

void ToastOverlay::show(const std::string& text) {
    _text = text;
    _left = kSeconds;
    _dirty = true;
}

void ToastOverlay::advance(float dt) {
    if (_left <= 0) return;
    _left = std::max(0.f, _left - dt);
}

bool ToastOverlay::build() {
    // Cleared before anything can fail, so a text that cannot be built is not tried again every
    // frame; draw() then stops at the null node until the next show().
    _dirty = false;
    if (_node) {
        _node->release();
        _node = nullptr;
    }
    engine::Label* label = engine::Label::createWithTTF(_text, kFont, kFontSize);
    if (!label) return false;
    // Measured unwrapped first, so a short text gets a box that hugs it: 200 wide makes a box of
    // 264.
    if (label->getContentSize().width > kMaxTextWidth) {
        label = engine::Label::createWithTTF(_text, kFont, kFontSize, engine::Size(kMaxTextWidth, 0),
                                             engine::TextHAlignment::CENTER);
        if (!label) return false;
    }
    const engine::Size textSize = label->getContentSize();
    const int width = static_cast<int>(std::ceil(textSize.width + 2 * kPadX));
    const int height = static_cast<int>(std::ceil(textSize.height + 2 * kPadY));
    engine::Texture2D* texture = roundedBox(width, height, kRadius);
    engine::Sprite* box = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    if (!box) return false;
    label->setColor(engine::Color3B(255, 255, 255));
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(width / 2.f, height / 2.f);
    box->addChild(label);
    // This reference keeps the box alive between frames; the next build() or the destructor
    // releases it.
    box->retain();
    _node = box;
    return true;
}

void ToastOverlay::draw() {
    if (!isShowing()) return;
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    engine::Renderer* renderer = director->getRenderer();
    if (!view || !view->isOpenGLReady() || !renderer) return;
    if (_dirty && !build()) return;
    if (!_node) return;
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    _node->setPosition(origin.x + visible.width / 2, origin.y + visible.height * kHeightShare);
    view->makeCurrent();
    view->applyViewport();
    renderer->setProjectionMatrix(engine::Renderer::projectionForDesignSize(director->getWinSize()));
    _node->visit(renderer, engine::Mat4::IDENTITY, 0);
    renderer->render();
}

}  // namespace desktop

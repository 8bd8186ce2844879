/*
 * Draws a solid rectangle as one quad whose vertex colours carry the colour, over a single white
 * texel. Changes of size, colour or opacity go to Node first, and the quad is then rebuilt from
 * the values Node reports. Drawing only submits the quad built earlier, so code that changes one
 * of these values must end in updateQuad.
 */
#include "engine/2d/LayerColor.h"

#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

Texture2D* LayerColor::getWhiteTexture() {
    static Texture2D* white = nullptr;  // kept for the process, like the GL context
    // As long as the texture has no GL name, each call repeats the upload on the same object, so
    // callers keep a valid pointer.
    if (!white || (!white->getName() && white->getPixelsWide() == 1)) {
        if (!white) white = new Texture2D();
        const uint8_t pixel[4] = {255, 255, 255, 255};
        white->initWithData(pixel, 1, 1, true);  // uploads once a context exists
    }
    return white;
}

LayerColor::LayerColor() = default;
LayerColor::~LayerColor() = default;

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ZERO);
    // The alpha becomes the node's opacity. The setContentSize call at the end builds the quad
    // from the final values.
    Node::setColor(Color3B(color.r, color.g, color.b));
    Node::setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::updateQuad() {
    const Size& size = getContentSize();
    const Color3B& c = getDisplayedColor();
    unsigned a = getDisplayedOpacity();
    // Premultiplied to suit the default blend function: a channel of 128 at opacity 128 gives 128
    // * 128 / 255 = 64.
    Color4B color(static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                  static_cast<uint8_t>(c.b * a / 255), static_cast<uint8_t>(a));
    _quad.bl = {{0, 0, 0}, color, {0, 1}};
    _quad.br = {{size.width, 0, 0}, color, {1, 1}};
    _quad.tl = {{0, size.height, 0}, color, {0, 0}};
    _quad.tr = {{size.width, size.height, 0}, color, {1, 0}};
}

void LayerColor::setContentSize(const Size& size) {
    Node::setContentSize(size);
    updateQuad();
}

void LayerColor::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateQuad();
}

void LayerColor::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateQuad();
}

void LayerColor::setColor(const Color3B& color) {
    Node::setColor(color);
    updateQuad();
}

void LayerColor::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    updateQuad();
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    _quadCommand.init(_globalZOrder, getWhiteTexture(), nullptr, _blendFunc, &_quad, 1, transform,
                      flags);
    renderer->addCommand(&_quadCommand);
}

}  // namespace engine

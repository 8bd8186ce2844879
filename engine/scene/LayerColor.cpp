/*
 * Keeps a colour and an opacity on the node and draws them as one quad of the layer's size. The
 * create and init overloads end in the sized initWithColor. Drawing uses the displayed values, so
 * a cascading parent tints and fades the rectangle too.
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"

namespace engine {

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a virtual init() would come back here through LayerColor::init
    // without end. It also sets the window size, so the requested size has to follow it.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // A local copy, so the scaling below does not build up from frame to frame.
    Color4B color(_displayedColor, _displayedOpacity);
    if (_blendFunc.src == blend::ONE) {
        // Premultiplied blending expects the colour scaled by its alpha.
        color.r = static_cast<uint8_t>(color.r * color.a / 255);
        // Integer division rounds down: 200 at alpha 128 gives 25600 / 255 = 100. Alpha itself
        // stays unscaled.
        color.g = static_cast<uint8_t>(color.g * color.a / 255);
        color.b = static_cast<uint8_t>(color.b * color.a / 255);
    }
    renderer->addColorQuad(_globalZOrder, _contentSize, color, _blendFunc, transform, flags);
}

}  // namespace engine

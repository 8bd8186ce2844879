// A layer filled with one colour: a rectangle of its content size in its colour and opacity,
// blended with its blend function.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
  public:
    // Autoreleased; transparent black over the whole window by default.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize(Size(width, _contentSize.height)); }
    void changeHeight(float height) { setContentSize(Size(_contentSize.width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // The colour of the rectangle as drawn: displayed colour and opacity.
    Color4B getDisplayedColor4B() const { return Color4B(_displayedColor, _displayedOpacity); }

    // Emits the rectangle; the renderer provides it.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  protected:
    LayerColor();

    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine

// A rectangle of one colour over its content size (ignoring its anchor for position). Drawn
// as a quad of the renderer's white texture, so it batches like any other quad.
#pragma once

#include "engine/math/Color.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class LayerColor : public Node {
  public:
    // Fills width x height (in points) with the colour.
    static LayerColor* create(const Color4B& color, float width, float height);
    ~LayerColor() override;

    void setContentSize(const Size& size) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // A 1 x 1 opaque white texture shared by untextured quads.
    static Texture2D* getWhiteTexture();

  protected:
    LayerColor();
    bool initWithColor(const Color4B& color, float width, float height);
    void updateQuad();

    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    V3F_C4B_T2F_Quad _quad;
    QuadCommand _quadCommand;
};

}  // namespace engine

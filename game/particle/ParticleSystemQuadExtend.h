// The emitter that draws: one textured, vertex-coloured, rotated quad per alive particle, rebuilt
// after every update and sent to the renderer as one quad command per frame. Texture
// coordinates cover the whole texture, an atlas rectangle, or follow a per-particle frame
// animation over a grid or over atlas rectangles.
#pragma once

#include <cstdint>
#include <string>

#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/VertexTypes.h"
#include "game/particle/ParticleSystemExtend.h"

namespace engine {
class EventCustom;
class GLProgramState;
class SpriteFrame;
}  // namespace engine

class ParticleSystemQuadExtend : public ParticleSystemExtend {
  public:
    // An emitter of `manager` with a pool of one particle (autoreleased), or null.
    static ParticleSystemQuadExtend* create(ExtendParticleDataManager* manager);
    explicit ParticleSystemQuadExtend(ExtendParticleDataManager* manager);
    ~ParticleSystemQuadExtend() override;

    bool initWithTotalParticles(int count) override;
    // Frees the old arrays and allocates zeroed quads and indices for `totalParticles`.
    bool allocMemory();
    void initIndices();
    void listenRendererRecreated(engine::EventCustom* event);

    void setTotalParticles(int count) override;
    void setTexture(engine::Texture2D* newTexture) override;
    void setTextureWithRect(engine::Texture2D* newTexture, const engine::Rect& rect) override;
    void setDisplayFrame(engine::SpriteFrame* frame);
    // Texture coordinates of every quad from `rect` (points) of the texture.
    void initTexCoordsWithRect(const engine::Rect& rect);
    void updateTexCoords();

    void updateParticleQuads() override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;
    std::string getDescription() const;

    engine::V3F_C4B_T2F_Quad* quads = nullptr;  // one per particle slot
    uint16_t* indices = nullptr;                // six per quad
    engine::QuadCommand quadCommand;
    engine::GLProgramState* programState = nullptr;
    int mvpMatrixLocation = -1;
    int textureLocation = -1;

  private:
    void freeMemory();
    void applyFrameAnimation();
};

// A run of textured quads of one node: the quads in the node's own space plus the node's
// model-view transform. The renderer transforms the vertices on the CPU, so quads of many
// nodes with the same texture, blend function and program go out in one draw call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/RenderCommand.h"
#include "engine/renderer/VertexTypes.h"

namespace engine {

class GLProgramState;
class Texture2D;

class QuadCommand : public RenderCommand {
  public:
    QuadCommand() : RenderCommand(Type::QUAD) {}

    // Fills the command for this frame. The quads are read when the frame is rendered, so they
    // must stay unchanged until then. A null program state means the built-in program's shared
    // state.
    // Inline: every drawn node fills its command every frame.
    void init(float globalOrder, Texture2D* texture, GLProgramState* programState,
              const BlendFunc& blendFunc, const V3F_C4B_T2F_Quad* quads, size_t quadCount,
              const Mat4& modelView, uint32_t flags) {
        _globalOrder = globalOrder;
        _texture = texture;
        // One shared state of the built-in program, so that null and default states batch.
        _programState = programState ? programState : builtinProgramState();
        _blendFunc = blendFunc;
        _quads = quads;
        _quadCount = quads ? quadCount : 0;
        _modelView = modelView;
        _flags = flags;
    }

    Texture2D* getTexture() const { return _texture; }
    GLProgramState* getGLProgramState() const { return _programState; }
    const BlendFunc& getBlendType() const { return _blendFunc; }
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads; }
    size_t getQuadCount() const { return _quadCount; }
    const Mat4& getModelView() const { return _modelView; }
    uint32_t getFlags() const { return _flags; }

  private:
    static GLProgramState* builtinProgramState();

    Texture2D* _texture = nullptr;
    GLProgramState* _programState = nullptr;
    BlendFunc _blendFunc;
    const V3F_C4B_T2F_Quad* _quads = nullptr;
    size_t _quadCount = 0;
    Mat4 _modelView;
    uint32_t _flags = 0;
};

}  // namespace engine

/*
 * Fills a quad command for one frame: the transform and blend function are copied, while the
 * texture, program state and quads are kept as pointers.
 */
#include "engine/renderer/QuadCommand.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"

namespace engine {

void QuadCommand::init(float globalOrder, Texture2D* texture, GLProgramState* programState,
                       const BlendFunc& blendFunc, const V3F_C4B_T2F_Quad* quads, size_t quadCount,
                       const Mat4& modelView, uint32_t flags) {
    _globalOrder = globalOrder;
    _texture = texture;
    if (!programState) {
        // One shared state of the built-in program, so that null and default states batch.
        static GLProgramState* builtin =
            GLProgramState::getOrCreateWithGLProgram(GLProgram::getBuiltinPositionTextureColor());
        programState = builtin;
    }
    _programState = programState;
    _blendFunc = blendFunc;
    _quads = quads;
    // A null quads pointer forces the count to zero, and Renderer::addQuadCommand returns on zero
    // before it reads the quads.
    _quadCount = quads ? quadCount : 0;
    _modelView = modelView;
    _flags = flags;
}

}  // namespace engine

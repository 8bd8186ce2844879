/*
 * Supplies the program state a quad command takes when given null.
 */
#include "engine/renderer/QuadCommand.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"

namespace engine {

GLProgramState* QuadCommand::builtinProgramState() {
    // Looked up on the first call only; later calls reuse the pointer.
    static GLProgramState* builtin =
        GLProgramState::getOrCreateWithGLProgram(GLProgram::getBuiltinPositionTextureColor());
    return builtin;
}

}  // namespace engine

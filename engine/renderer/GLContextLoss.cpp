/*
 * Rebuilds textures, then programs, then the optional renderer's buffers; the new context must
 * already be current.
 */
#include "engine/renderer/GLContextLoss.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

void recreateGLObjects(Renderer* renderer) {
    Texture2D::recreateAll();
    GLProgram::relinkAll();
    if (renderer) renderer->recreateGL();
}

}  // namespace engine

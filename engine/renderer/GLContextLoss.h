// What the engine does when its GL context was lost and a new one is current (a phone's GL
// surface comes back after the app was in the background): every GL object the engine made
// is made again in the new context, so the next frame draws the same picture.
#pragma once

namespace engine {

class Renderer;

// Textures (same pixels), programs (same sources and attribute slots) and the renderer's
// buffers (when `renderer` is given). The dead context's names are forgotten, never deleted:
// in the new context the same numbers may already name new objects.
void recreateGLObjects(Renderer* renderer);

}  // namespace engine

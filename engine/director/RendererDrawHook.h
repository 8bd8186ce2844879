// The usual draw hook of the director: visits the running scene into a renderer and renders
// it into the director's view (projection of the design size, viewport, cleared background).
// Without a GL context the renderer still batches, so a headless run without GL works too.
// Showing the frame (swapBuffers) is left to the host, which may read the pixels first.
#pragma once

#include "engine/director/Director.h"
#include "engine/math/Color.h"

namespace engine {

class Renderer;

// `renderer` must outlive the hook.
Director::DrawHook makeRendererDrawHook(Renderer* renderer,
                                        const Color4F& clearColor = Color4F::BLACK);

}  // namespace engine

/*
 * Builds a closure that prepares the view when GL is ready, lets the scene visit the renderer,
 * then renders the result.
 */
#include "engine/director/RendererDrawHook.h"

#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLView.h"

namespace engine {

Director::DrawHook makeRendererDrawHook(Renderer* renderer, const Color4F& clearColor) {
    return [renderer, clearColor](Scene* scene) {
        GLView* view = Director::getInstance()->getOpenGLView();
        // Set even without a ready GL context, since the visit and render() below run either way.
        if (view) renderer->setProjectionMatrix(view->getProjection());
        if (view && view->isOpenGLReady() && renderer->isGLReady()) {
            view->makeCurrent();
            view->applyViewport();
            renderer->clearScreen(clearColor);
        }
        scene->visit(renderer, Mat4::IDENTITY, 0);
        renderer->render();
    };
}

}  // namespace engine

// The drawing half of Node: the scene traversal that hands render commands to the renderer.
// It lives with the renderer because it is the renderer's protocol: the model-view stack, the
// transform flags passed down, and the visiting camera's mask check.
#include "engine/renderer/Camera.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    uint32_t flags = parentFlags;
    if (_transformUpdated) flags |= FLAGS_TRANSFORM_DIRTY;
    if (_contentSizeDirty) flags |= FLAGS_CONTENT_SIZE_DIRTY;
    // Recomputed every frame: one matrix product is cheaper than a stale transform when a
    // setter forgets to mark itself.
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible || !renderer) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    renderer->pushMatrix();
    renderer->loadMatrix(_modelViewTransform);
    const bool seen = Camera::getVisitingCamera()->sees(_cameraMask);
    sortAllChildren();
    size_t i = 0;
    const size_t count = _children.size();
    for (; i < count && _children[i]->getLocalZOrder() < 0; ++i)
        _children[i]->visit(renderer, _modelViewTransform, flags);
    if (seen) draw(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, _modelViewTransform, flags);
    renderer->popMatrix();
}

void Node::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)renderer;
    (void)transform;
    (void)flags;
}

}  // namespace engine

#include "ui/objects/DisplayNode.h"

#include "ui/objects/Object.h"

namespace ui {

DisplayNode* DisplayNode::create(Object* owner) {
    auto* node = new DisplayNode(owner);
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setCascadeOpacityEnabled(true);
    node->setCascadeColorEnabled(false);
    node->autorelease();
    return node;
}

void DisplayNode::onEnter() {
    engine::Node::onEnter();
    if (_owner) _owner->handleEnterStage();
}

void DisplayNode::onExit() {
    engine::Node::onExit();
    // The owner may be released by its exit handlers; keep it alive until they are done.
    if (Object* owner = _owner) {
        owner->retain();
        owner->handleExitStage();
        owner->release();
    }
}

}  // namespace ui

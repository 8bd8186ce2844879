/*
 * Keeps an optional colour layer under the display node, made by the first fill that is not fully
 * transparent and resized with the object.
 */
#include "ui/objects/Graph.h"

#include "engine/scene/LayerColor.h"
#include "ui/objects/DisplayNode.h"

namespace ui {

Graph* Graph::create() {
    auto* g = new Graph();
    g->autorelease();
    return g;
}

Graph::~Graph() {
    if (_fill) _fill->release();
}

void Graph::setFill(const engine::Color4B& color) {
    if (color.a == 0) {
        if (_fill) {
            _fill->removeFromParent();
            _fill->release();
            _fill = nullptr;
        }
        return;
    }
    if (!_fill) {
        _fill = engine::LayerColor::create(color, _width, _height);
        // This reference keeps _fill valid whatever the node does with its children; removing the
        // fill or destroying the object gives it back.
        _fill->retain();
        _fill->setCascadeOpacityEnabled(true);
        _node->addChild(_fill, -1);
    }
    _fill->setColor({color.r, color.g, color.b});
    _fill->setOpacity(color.a);
}

void Graph::onSizeChanged() {
    if (_fill) _fill->setContentSize(getSize());
}

}  // namespace ui

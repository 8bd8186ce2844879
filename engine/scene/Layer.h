// A full-window container node whose anchor does not move it, with overridable touch handlers
// that subclasses connect to a touch listener of their own.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Event;
class Touch;

class Layer : public Node {
  public:
    // Autoreleased; null when init() fails.
    static Layer* create();
    bool init() override;

    // Touch handlers for subclasses; the layer installs no listener by itself.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

  protected:
    Layer();
};

}  // namespace engine

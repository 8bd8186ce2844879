// The engine node behind a UI object: its origin is the object's bottom-left corner (y up)
// and its content size is the object's size. It tells its object when it joins or leaves
// the running scene, whatever caused it.
#pragma once

#include "engine/scene/Node.h"

namespace ui {

class Object;

class DisplayNode : public engine::Node {
  public:
    static DisplayNode* create(Object* owner);

    Object* getOwner() const { return _owner; }
    // The object is going away; the node may outlive it in the engine's tree for a while.
    void detachOwner() { _owner = nullptr; }

    void onEnter() override;
    void onExit() override;

  private:
    explicit DisplayNode(Object* owner) : _owner(owner) {}
    Object* _owner;
};

}  // namespace ui

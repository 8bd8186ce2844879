// The root of a node tree that the director runs. A scene fills the window (its content size is
// the director's window size) and its anchor does not move it.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
  public:
    // Autoreleased; null when init() fails.
    static Scene* create();
    static Scene* createWithSize(const Size& size);
    bool init() override;
    bool initWithSize(const Size& size);

  protected:
    Scene();
};

}  // namespace engine

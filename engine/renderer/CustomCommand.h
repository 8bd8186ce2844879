// A command that draws itself: the renderer calls `func` at the command's place in the sorted
// order, after drawing every quad batch before it. The function may change any GL state; the
// renderer sets its own again afterwards. Counts as one draw call.
#pragma once

#include <functional>

#include "engine/renderer/RenderCommand.h"

namespace engine {

class CustomCommand : public RenderCommand {
  public:
    CustomCommand() : RenderCommand(Type::CUSTOM) {}

    void init(float globalOrder) { _globalOrder = globalOrder; }

    // Set it once (when the node is made), not every frame: assigning a function may allocate.
    std::function<void()> func;
};

}  // namespace engine

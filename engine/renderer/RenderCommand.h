// What a node hands to the renderer during the scene visit: a command with a global z order.
// Commands are owned by their nodes and must stay alive until the frame has been rendered.
#pragma once

#include <cstdint>

namespace engine {

class RenderCommand {
  public:
    enum class Type : uint8_t { QUAD, CUSTOM };

    Type getType() const { return _type; }
    // Lower orders are drawn first; equal orders keep the order in which they were added.
    float getGlobalOrder() const { return _globalOrder; }

  protected:
    explicit RenderCommand(Type type) : _type(type) {}
    ~RenderCommand() = default;

    Type _type;
    float _globalOrder = 0;
};

}  // namespace engine

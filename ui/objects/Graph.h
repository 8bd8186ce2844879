// A plain object: a placeholder to hold engine nodes (the board, a picture), optionally
// filled with one colour.
#pragma once

#include "engine/math/Color.h"
#include "ui/objects/Object.h"

namespace engine {
class LayerColor;
}

namespace ui {

class Graph : public Object {
  public:
    static Graph* create();
    ~Graph() override;

    // Fills the rectangle with `color` (alpha 0 removes the fill).
    void setFill(const engine::Color4B& color);

  protected:
    Graph() = default;
    void onSizeChanged() override;

  private:
    engine::LayerColor* _fill = nullptr;
};

}  // namespace ui

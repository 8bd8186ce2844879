// A picture from the package: a sprite-sheet frame or an image file, stretched over the
// object or cut in nine slices (corners keep their size, edges and middle stretch). A
// picture that cannot be found shows as a translucent magenta box, so it is noticed.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "ui/objects/Object.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace ui {

struct ItemDef;

class Image : public Object {
  public:
    static Image* create();
    ~Image() override;

    // The image item to show (null shows nothing).
    void setItem(const ItemDef* item);
    const ItemDef* getItem() const { return _item; }
    void setColor(const engine::Color3B& color);
    const engine::Color3B& getColor() const { return _color; }
    // The picture's own size in points (zero when it is missing).
    engine::Size getSourceSize() const { return _sourceSize; }

  protected:
    Image() = default;
    void onSizeChanged() override;

  private:
    void rebuild();
    void clearPieces();
    void layoutSlices();

    const ItemDef* _item = nullptr;
    engine::Color3B _color;
    engine::Size _sourceSize;
    std::vector<engine::Node*> _pieces;  // one stretched sprite, nine slices, or the box
    bool _sliced = false;
};

}  // namespace ui

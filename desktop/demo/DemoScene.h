// The picture the desktop host shows until the game's own scenes run: the title, the first
// eight balls at the sizes the board gives them, and all eighty balls with their numbers in a
// grid, drawn from the sprite sheet, the ball font and the TTF font in a handful of draw calls.
#pragma once

#include <array>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace desktop {

// The board's ball size rule: d(n) = ((n - minIndex - 1) x 0.1 + 1) x baseDiameter.
float ballDiameter(int index, int minIndex, float baseDiameter);
// The board's label size rule: ((n - aimIndex - 1) x 0.05 + 1) x 36.
float ballLabelFontSize(int index, int aimIndex);

class DemoScene : public engine::Scene {
  public:
    static constexpr int kMinIndex = 1;
    static constexpr float kBaseDiameter = 90;
    // The aim a new round starts with ("512").
    static constexpr int kAimIndex = 9;
    static constexpr int kRowCount = 8;
    static constexpr int kGridColumns = 10;
    static constexpr int kGridCount = 80;
    static constexpr int kBallLabelTag = 101;
    // The layout is made for the design size and scaled down when the window is smaller.
    static constexpr float kLayoutWidth = 720, kLayoutHeight = 1280;

    // Autoreleased; null (logged) when the sheet frames or fonts are missing.
    static DemoScene* create();
    bool init() override;

    // The balls as built: the row holds indices 1 to kRowCount, the grid 1 to kGridCount.
    engine::Sprite* getRowBall(int index) const;
    engine::Sprite* getGridBall(int index) const;
    engine::Label* getTitle() const { return _title; }

  private:
    DemoScene() = default;
    bool buildTitle(engine::Node* content);
    bool buildRow(engine::Node* content, float roomTop, float roomBottom);
    bool buildGrid(engine::Node* content, float top);
    engine::Label* addCaption(engine::Node* content, const char* text, float y);

    std::array<engine::Sprite*, kRowCount> _row{};
    std::array<engine::Sprite*, kGridCount> _grid{};
    engine::Label* _title = nullptr;
};

// A ball of the sheet at diameter d with its number label (tag kBallLabelTag) at fontSize.
// Null (logged) when the frame or the ball font is missing.
engine::Sprite* makeDemoBall(int index, float diameter, float fontSize);

}  // namespace desktop

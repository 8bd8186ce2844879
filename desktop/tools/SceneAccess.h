// What the host's tools (scripts, the state dump, the autoplay bot) reach in the running
// scene: its name, the board, the HUD and the UI objects by path. The one place that knows
// which scenes there are.
#pragma once

#include <string>

class GameLayer;
class GameScene;
class Bullet;

namespace engine {
class Scene;
}
namespace ui {
class Component;
class Object;
}  // namespace ui

namespace desktop {

// "game", "loading", "board-demo", "ball-demo", or "" without a running scene.
std::string runningSceneName();
// The board of the running scene, or null.
GameLayer* runningBoard();
// The running game scene, or null (the loading scene, a demo).
GameScene* runningGame();
// The kind (1 to 9) of the game scene's open window, or 0 when none is open (or it is
// closing).
int openWindowKind();
// The waiting ball of `board`, or null.
Bullet* waitingBall(GameLayer* board);
// Whether a finger on the waiting ball would start a shot now: the board is ready, not
// locked, has a waiting ball, and no window is open over it.
bool boardTakesShots(GameLayer* board);
// The HUD ("main" on the running scene's UI root), or null.
ui::Component* runningHud();

// A UI object by the names of its parents: "main/n15" (a child of the HUD), "window/n10" (a
// child of the open window's content), "balloon/n1" (the first segment names any component
// on the UI root). Null with the reason when it is missing or not visible on the stage.
ui::Object* findUIObject(const std::string& path, std::string& reason);

}  // namespace desktop

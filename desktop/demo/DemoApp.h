// The application delegate of the desktop demos (--ball-demo, --board-demo): the game's view
// set-up (game/app/ViewSetup.h) and then a demo scene: the picture of the balls or the board
// demo. The game itself starts with its own delegate (game/app/AppDelegate.h).
#pragma once

#include "desktop/demo/BoardDemoScene.h"
#include "engine/director/Application.h"

namespace desktop {

class DemoApp : public engine::ApplicationDelegate {
  public:
    // The picture of the balls.
    DemoApp() = default;
    // The board demo.
    explicit DemoApp(const BoardDemoSetup& board) : _boardDemo(true), _board(board) {}

    void initGLContextAttrs() override;
    // Needs the view the host made; false (logged) without one or without the sheet.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

  private:
    bool _boardDemo = false;
    BoardDemoSetup _board;
};

}  // namespace desktop

// The application delegate of the desktop host while the game's own start-up is not there:
// the view set-up of the game (frame interval, design resolution by aspect ratio, the sprite
// sheet) and then a demo scene: the picture of the balls or the board demo. The game's
// delegate replaces it in desktop/host/main.cpp.
#pragma once

#include "desktop/demo/BoardDemoScene.h"
#include "engine/director/Application.h"
#include "engine/view/ResolutionPolicy.h"

namespace engine {
class GLView;
}

namespace desktop {

// The design-resolution call for a frame: 720 x 1280 fixed width from an aspect ratio
// (height / width) of 1.7, fixed height from 1.3, none (UNKNOWN) below.
engine::ResolutionPolicy designPolicyForFrame(float frameWidth, float frameHeight);
// Applies that policy to the view (no call at all below 1.3).
void applyDesignResolution(engine::GLView* view);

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
    // The design resolution again by the new frame's aspect ratio (a phone's surface that
    // changes size); below 1.3 the design size is the frame size.
    void applicationScreenSizeChanged(int width, int height) override;

  private:
    bool _boardDemo = false;
    BoardDemoSetup _board;
};

}  // namespace desktop

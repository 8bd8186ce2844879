// The game's application delegate: the start-up (view, assets, sound, remote configuration and
// the first scene), the trip to the background (the game in progress kept, the frame loop and
// the sound paused) and the way back.
#pragma once

#include <vector>

#include "engine/director/Application.h"

class AppDelegate : public engine::ApplicationDelegate {
  public:
    // Sums that the start-up hands out.
    static constexpr int NEW_PLAYER_GOLD = 300;

    void initGLContextAttrs() override;
    // False (logged) when the view, the sprite sheet, the UI package or the first scene
    // cannot be made.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

  private:
    std::vector<int> _pausedSounds;  // what the trip to the background paused
};

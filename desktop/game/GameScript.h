// Scripted play of the real game for the headless host and bots: the board demo's shots
// (BoardDemoScript) on the game scene's board, and a player's way on through every window: a
// window that stays open for kWindowFrames frames gets the click a hurried player gives it
// (collect, close, give up). Windows that run by themselves (the banner, coin awards, the
// target-up) are left alone.
#pragma once

#include <cstdint>
#include <memory>

#include "desktop/demo/BoardDemoScript.h"

class GameScene;

namespace desktop {

class GameScript {
  public:
    // Frames a window stays open before the script answers it.
    static constexpr int kWindowFrames = 90;

    GameScript(int shots, uint32_t seed) : _shots(shots, seed) {}

    // One frame of the script on the running game scene; call once per frame.
    void step(GameScene* scene);

    int shotsMade() const { return _shots.shotsMade(); }
    int windowsAnswered() const { return _answered; }

  private:
    BoardDemoScript _shots;
    int _windowFrames = 0;
    int _answered = 0;
};

}  // namespace desktop

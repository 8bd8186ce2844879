// The game's own delegate as the desktop hosts run it: the start-up of the game, and when
// asked, a script that plays it (GameScript) on every frame.
#pragma once

#include <memory>

#include "desktop/game/GameScript.h"
#include "game/app/AppDelegate.h"

namespace desktop {

struct GameSetup {
    // Scripted shots (BoardDemoScript::kUnlimited: for as long as the frames run; 0: none).
    int scriptedShots = 0;
    uint32_t scriptSeed = 1;
};

class GameApp : public AppDelegate {
  public:
    explicit GameApp(const GameSetup& setup = GameSetup()) : _setup(setup) {}
    ~GameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;

    // Null without a script.
    const GameScript* script() const { return _script.get(); }

  private:
    GameSetup _setup;
    std::unique_ptr<GameScript> _script;
};

}  // namespace desktop

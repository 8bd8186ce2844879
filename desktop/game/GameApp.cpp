/*
 * Runs the game through its own delegate and, when shots are asked for, plays it with a
 * GameScript. The script is made once the normal launch has succeeded and is stepped by a
 * scheduler timer on the running scene. On the way to the background a one-line account of the
 * game is printed.
 */
#include "desktop/game/GameApp.h"

#include <cstdio>

#include "engine/base/Scheduler.h"
#include "engine/director/Director.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"
#include "game/scene/GameScene.h"

namespace desktop {

namespace {
const char* const kScriptKey = "desktop.gameScript";
}

GameApp::~GameApp() {
    // The timer's lambda holds `this`, so it must not outlive the delegate. Key and target are the
    // pair it was scheduled with.
    engine::Director::getInstance()->getScheduler()->unschedule(kScriptKey, this);
}

bool GameApp::applicationDidFinishLaunching() {
    if (!AppDelegate::applicationDidFinishLaunching()) return false;
    if (_setup.scriptedShots <= 0) return true;
    _script = std::make_unique<GameScript>(_setup.scriptedShots, _setup.scriptSeed);
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float) {
            // The cast gives null while another scene runs, and the script then skips the frame.
            _script->step(
                dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()));
        },
        this, 0, false, kScriptKey);
    return true;
}

void GameApp::applicationDidEnterBackground() {
    auto* game = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    AppDelegate::applicationDidEnterBackground();
    if (!game || !game->board) return;
    const UserData* data = UserData::getInstance();
    std::printf("game: level %d, target %d, %d coins, %zu balls on the board, %d scripted shots, "
                "%d windows answered\n",
                data->getLevelId(), data->getLevelAim(), data->getGold(),
                game->board->boardBalls().size(), _script ? _script->shotsMade() : 0,
                _script ? _script->windowsAnswered() : 0);
}

}  // namespace desktop

#include "desktop/tools/AutoplayWindows.h"

#include "desktop/tools/AutoplayAim.h"
#include "desktop/tools/SceneAccess.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"
#include "game/scene/GameScene.h"
#include "game/scene/Meta.h"
#include "ui/objects/Object.h"

namespace desktop {

namespace {

// Frames a window is left to open (and a person to read it) before the bot clicks.
constexpr int kReadFrames = 30;
// The hammer's price.
constexpr int kHammerCoins = 250;
constexpr int kBalloonRetryFrames = 60;
// The room left under which the weak bot reaches for the hammer (the best one at a third).
constexpr float kLateHammer = 0.15f;

// The world centre of the visible object at `path`, or false.
bool centreOf(const std::string& path, engine::Vec2& at) {
    std::string reason;
    ui::Object* object = findUIObject(path, reason);
    if (!object) return false;
    at = object->localToWorld(engine::Vec2(object->getWidth() / 2, object->getHeight() / 2));
    return true;
}

}  // namespace

bool WindowPlayer::decide(GameLayer* board, engine::Vec2& click) {
    GameScene* game = runningGame();
    if (!game || !board) return false;
    const int kind = openWindowKind();
    if (kind != _kind) {
        _kind = kind;
        _frames = 0;
    }
    if (kind == 0) {
        // Coins for a video, when a balloon flies by (a try a second: a finger that misses
        // the moving balloon tries again).
        if (_balloonWait > 0) --_balloonWait;
        if (_balloonWait == 0 && centreOf("balloon/n1", click)) {
            _balloonWait = kBalloonRetryFrames;
            return true;
        }
        // The hammer, when the pile comes near the launch line and the coins are there.
        const BotSkill skill = _summary.skill;
        if (skill != BotSkill::RANDOM && board->playStatus == PLAY_READY && !board->touchLock &&
            UserData::getInstance()->getGold() >= kHammerCoins &&
            pileIsHigh(board, skill == BotSkill::BEST ? 0.33f : kLateHammer) &&
            centreOf("main/n17", click))
            return true;
        return false;
    }
    if (++_frames < kReadFrames) return false;
    _frames = 0;
    switch (kind) {
        case WINDOW_PASSED_LEVEL:
            return centreOf("window/n3", click);  // collect
        case WINDOW_FREE_COINS:
            if (centreOf("window/n4", click)) return true;  // watch the video
            return centreOf("window/n2", click);
        case WINDOW_GAME_END:
            // Revive when an ad is offered (a few times a game), else give up.
            if (_revives < kMaxRevives &&
                (centreOf("window/n15", click) || centreOf("window/n10", click))) {
                ++_revives;
                ++_summary.revives;
                return true;
            }
            if (centreOf("window/n11", click) || centreOf("window/n1", click)) {
                _gaveUp = true;
                return true;
            }
            return false;
        case WINDOW_SETTING:
            return centreOf("window/n30", click);
        case WINDOW_STAR:
            return centreOf("window/n11", click);
        case WINDOW_SHOP:
            return centreOf("window/closeButton", click);
        default:
            return false;  // the banner, coin awards and the target-up run by themselves
    }
}

bool WindowPlayer::gaveUp() const {
    // A scene without windows has no give-up: its first lost round ends the game.
    if (!runningGame()) return _summary.gameOvers > 0;
    return _gaveUp;
}

}  // namespace desktop

// The end of a round, the revive and a new round.
#include <box2d/box2d.h>

#include <string>

#include "engine/2d/Sprite.h"
#include "engine/actions/Actions.h"
#include "game/board/BoardServices.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/board/RefHold.h"
#include "game/data/LevelRules.h"
#include "game/data/UserData.h"

using namespace engine;

// Only a ready board can end, so a repeated call does nothing. The callback runs last, and a
// playStatus it sets is not overwritten here.
void GameLayer::setGameEnd() {
    if (playStatus != PLAY_READY) return;
    playStatus = PLAY_STOPPED;
    sleepAllBody();
    if (gameEndCallback) gameEndCallback();
}

void GameLayer::revive() {
    playStatus = PLAY_BUSY;
    sleepAllBody();
    std::vector<Bullet*> chosen;
    getReviveData(chosen);
    // Fewer than two balls are not worth a strike: the board is released at once and no ball is
    // touched.
    if (chosen.size() < 2) {
        playStatus = PLAY_READY;
        wakeupAllBody();
        touchLock = false;
        return;
    }
    // The strike comes 1.7 s later (1 s of waiting, 0.7 s of growing), so the balls are retained
    // until the last closure copying this holder is gone.
    Victims victims = holdRefs(chosen);

    Sprite* hammer = createHammerSprite();
    const Vec2 centre = visibleCentreInLayer();
    hammer->setPosition(centre);
    hammer->setTag(TAG_HAMMER);
    hammer->setScale(0);
    addChild(hammer, 1000);

    auto held = holdRef<Node>(hammer);
    // Copies both holders, so victims and hammer outlive this function for as long as
    // strikeVictims keeps the closure. The victims are consumed before the lightning is released.
    auto finish = [this, victims, held](std::vector<int> tags) {
        consumeVictims(victims);
        releaseLightning(held.get(), tags);
    };
    const float offsetY = hammer->getContentSize().height * 0.5f;
    hammer->runAction(Sequence::create(DelayTime::create(1.0f), ScaleTo::create(0.7f, 1.0f),
                                       CallFunc::create([this, victims, centre, offsetY, finish] {
                                           strikeVictims(victims, centre, offsetY, finish);
                                       })));
}

// Puts the target back to its starting values and makes the board playable again; with clearBoard
// false the balls stay where they are.
void GameLayer::reset(bool clearBoard) {
    levelAimIndex = 1;
    levelAim = FIRST_LEVEL_AIM;
    minIndex = 1;
    UserData* data = UserData::getInstance();
    UserData::Change newTarget(*data);  // the two go together
    data->setLevelAimIndex(1);
    data->setLevelAim(FIRST_LEVEL_AIM);
    newTarget.commit();
    playStatus = PLAY_READY;
    recomputeMinIndex();
    wakeupAllBody();
    touchLock = false;
    if (clearBoard) {
        for (Bullet* ball : boardBalls()) {
            // Dropping the tag ensures that no target or resize mark from the old round is acted
            // on. The balls are only marked consumed here, not removed.
            ball->setTag(-1);
            ball->state = BALL_CONSUMED;
        }
        removeChildByTag(TAG_WAITING_BALL, true);
        createBullet();
    }
    if (targetChangedCallback) targetChangedCallback(false);
    // Counted before the event is built, so the event carries the new round's number: a stored 4
    // is reported as "round_5".
    data->addRound(1);
    board::trackEvent("round_start_all_over_day");
    const std::string round = "round_" + std::to_string(data->getRound());
    board::trackEvent("round_up", round.c_str());
}

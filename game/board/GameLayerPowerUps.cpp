// The wild ball, the hammer, the choice of the largest group and the lightning bolts.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/2d/Sprite.h"
#include "engine/actions/Actions.h"
#include "game/board/BoardServices.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/board/LargestGroup.h"
#include "game/board/LightningAngle.h"
#include "game/board/RefHold.h"
#include "game/data/UserData.h"

using namespace engine;

// The callback learns whether a waiting ball was there to convert; when there was none, nothing is
// stored.
void GameLayer::onMagnumBullet(const std::function<void(bool)>& done) {
    auto* ball = dynamic_cast<Bullet*>(getChildByTag(TAG_WAITING_BALL));
    if (ball) {
        ball->onMagnum(baseDiameter);
        // Bought: it stays with the waiting ball until it is shot (createBullet, shoot).
        UserData::getInstance()->setWildBallWaiting(true);
    }
    if (done) done(ball != nullptr);
}

// The result stays as passed in when no ball is idle, so callers hand over an empty vector and
// test its size.
void GameLayer::getReviveData(std::vector<Bullet*>& out) {
    chooseLargestGroup(boardBalls(), out);
}

Sprite* GameLayer::createHammerSprite() {
    Sprite* hammer = Sprite::createWithSpriteFrameName("img/ic_main_hammer.png");
    // An empty sprite stands in when the frame cannot be loaded: the strike hangs on the hammer's
    // action, so the sequence needs a node to run on.
    return hammer ? hammer : Sprite::create();
}

// Freezes the board, picks the victims, then lets a chain of callbacks do the rest: flight, bolts,
// pause, consuming, and the release that makes the board playable again. The call returns while
// this is still running, and done gets its answer at the end.
void GameLayer::onHammer(Vec2 worldPosition, const std::function<void(bool)>& done) {
    if (playStatus != PLAY_READY) {
        if (done) done(false);
        return;
    }
    playStatus = PLAY_BUSY;
    sleepAllBody();
    std::vector<Bullet*> chosen;
    getReviveData(chosen);
    // A group of one is not worth a strike. Everything changed so far is undone here, because no
    // later callback will do it.
    if (chosen.size() < 2) {
        if (done) done(false);
        playStatus = PLAY_READY;
        wakeupAllBody();
        touchLock = false;
        return;
    }
    // The victims are used again after the flight and the pause, when some may have left the
    // board. The hold keeps those pointers valid until the last closure is gone.
    Victims victims = holdRefs(chosen);

    Sprite* hammer = createHammerSprite();
    const Vec2 centre = visibleCentreInLayer();
    const Size hs = hammer->getContentSize();
    hammer->setPosition(convertToNodeSpace(worldPosition) +
                        Vec2(hs.width * 0.5f, hs.height * 0.5f));
    hammer->setTag(TAG_HAMMER);
    addChild(hammer, 1000);

    // Held as well, since releaseLightning asks the hammer for its parent after the pause.
    auto held = holdRef<Node>(hammer);
    std::function<void(bool)> finished = done;
    auto finish = [this, victims, held, finished](std::vector<int> tags) {
        // Used only when it struck something: every victim may have left during the flight.
        const int struck = consumeVictims(victims);
        if (finished) finished(struck > 0);
        releaseLightning(held.get(), tags);
    };
    const float offsetY = hs.height * 0.5f;
    hammer->runAction(Sequence::create(EaseSineOut::create(MoveTo::create(0.7f, centre)),
                                       CallFunc::create([this, victims, centre, offsetY, finish] {
                                           strikeVictims(victims, centre, offsetY, finish);
                                       })));
}

// The pause runs on the layer, not on the hammer, and leaves the bolts on screen for 1.5 seconds
// before finish consumes the victims. The tags travel along so that finish can remove exactly
// these bolts.
void GameLayer::strikeVictims(const Victims& victims, Vec2 origin, float offsetY,
                              const std::function<void(std::vector<int>)>& finish) {
    board::playUISound("ui://Package1/sfx_hammer");
    onHammerAim(*victims, origin, 0, offsetY, [this, victims, finish](std::vector<int> tags) {
        runAction(Sequence::create(DelayTime::create(1.5f),
                                   CallFunc::create([victims, finish, tags] { finish(tags); })));
    });
}

// Rechecks each victim, since it may have left the layer or changed state since it was chosen. It
// only marks the balls and returns how many it marked, which onHammer uses to tell whether the
// strike counted.
int GameLayer::consumeVictims(const Victims& victims) {
    int consumed = 0;
    for (Bullet* ball : *victims)
        if (ball->getParent() == this && ball->state == BALL_IDLE) {
            ball->setTag(-1);
            ball->state = BALL_CONSUMED;
            ++consumed;
        }
    return consumed;
}

void GameLayer::releaseLightning(Node* hammer, const std::vector<int>& boltTags) {
    for (int tag : boltTags) removeChildByTag(tag, true);
    // The parent check covers a hammer that was already taken off the layer and is alive only
    // through the hold.
    if (hammer && hammer->getParent() == this) removeChild(hammer, true);
    playStatus = PLAY_READY;
    wakeupAllBody();
    touchLock = false;
}

// Places one bolt for each victim still idle on the board and passes their tags to done before
// returning.
void GameLayer::onHammerAim(std::vector<Bullet*> victims, Vec2 origin, float, float offsetY,
                            const std::function<void(std::vector<int>)>& done) {
    int tag = TAG_FIRST_BOLT;
    std::vector<int> tags;
    const Vec2 start(origin.x, origin.y + offsetY);
    for (Bullet* ball : victims) {
        if (ball && ball->getParent() == this && ball->state == BALL_IDLE) {
            const Vec2 p = ball->getPosition();
            LightningBolt bolt = board::createLightningBolt();
            if (bolt.node) {
                bolt.node->setPosition(start);
                const float dx = p.x - start.x, dy = p.y - start.y;
                // Guards the division in boltScale. A victim 300.7 away and a bolt 200 high give
                // 300 / 200 + 0.15 = 1.65.
                if (bolt.height > 0)
                    bolt.node->setScaleY(boltScale(std::sqrt(dx * dx + dy * dy), bolt.height));
                bolt.node->setRotation(boltRotation(dx, dy));
                bolt.node->setTag(tag);
                // The tag doubles as the drawing order, so bolts for earlier victims lie above
                // later ones.
                addChild(bolt.node, tag);
            }
            tags.push_back(tag);
        }
        // Counts down for skipped victims too: if the second of three has left, the first and
        // third still get the first tag and the first tag minus 2.
        tag -= 1;
    }
    // Called once every victim was seen, also when the last one had left the board.
    if (done) done(tags);
}

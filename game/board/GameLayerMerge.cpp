// Merges: the pairing rule inside the step, the bookkeeping after a merge, the merge voice and
// the target-up animation.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "game/app/Global.h"
#include "game/board/BallRules.h"
#include "game/board/BoardPhysics.h"
#include "game/board/BoardServices.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/board/PairingRule.h"
#include "game/data/LevelRules.h"
#include "game/data/UserData.h"

using namespace engine;

// A contact in which either body carries no ball, such as one with a wall, marks nothing. Fixture
// A's ball must be passed first: with equal indices and no wild ball, the rule lets the second
// argument survive.
void GameLayer::onContact(b2Contact* contact) {
    Bullet* a = ballOfBody<Bullet>(contact->GetFixtureA()->GetBody());
    Bullet* b = ballOfBody<Bullet>(contact->GetFixtureB()->GetBody());
    if (a && b) applyPairingRule(*a, *b);
}

// Bar progress is taken from the target as it stood before this merge, so the callback comes ahead
// of the rise. However high newIndex is, one merge raises the target by a single step: with
// levelAim 9, an index of 8 returns early, while 9 or 11 both move it to 10.
void GameLayer::postMerge(int newIndex, Bullet* ball) {
    playMergeSound();
    if (comboCallback) comboCallback(comboCount);
    if (levelProgressCallback) levelProgressCallback(mergeProgressFor(levelAim));
    if (newIndex < FIRST_LEVEL_AIM || newIndex < levelAim) return;

    // The tag is how runTargetUpAim finds the ball later. Without a ball the target still rises,
    // only untagged.
    if (ball) ball->setTag(TAG_TARGET_BALL);
    // Built before levelAim changes, so the event names the target just reached, not the next one.
    const std::string value = "stage_" + Global::getLabel(levelAim);
    board::trackEvent("stage_up", value.c_str());
    levelAim += TARGET_RISE;
    levelAimIndex += TARGET_RISE;
    UserData* data = UserData::getInstance();
    UserData::Change targetUp(*data);  // the two go together
    data->setLevelAim(levelAim);
    data->setLevelAimIndex(levelAimIndex);
    targetUp.commit();
    recomputeMinIndex();
    if (targetChangedCallback) targetChangedCallback(true);
}

void GameLayer::playMergeSound() {
    // The engine's clock, so that a run with fixed frame times repeats exactly.
    const long long now =
        static_cast<long long>(std::floor(Director::getInstance()->getTotalTime()));
    // The first check passes, as it would on a wall clock: the engine's clock starts at 0,
    // the same value lastVoiceTime starts with.
    if (_voicedOnce && now - lastVoiceTime < 2) return;
    // Set even if mergeVoice then gives no voice, so a silent merge also starts the gap. Times are
    // whole seconds: after a voice at 3.9 (3), a merge at 4.9 (4) is silent and one at 5.0 (5) may
    // speak.
    _voicedOnce = true;
    lastVoiceTime = now;
    const std::string voice = mergeVoice(comboCount);
    if (!voice.empty()) board::playUISound(voice);
}

// Returns false, changing nothing, when no ball carries the target tag. Otherwise the ball waits 1
// s, moves to the centre while growing for 1 s, is celebrated at 2 s and finished at 4 s.
bool GameLayer::runTargetUpAim() {
    auto* ball = dynamic_cast<Bullet*>(getChildByTag(TAG_TARGET_BALL));
    if (!ball) return false;
    const Vec2 centre = visibleCentreInLayer();
    // One above the dimming layer that celebrateTarget adds at 1000, so the ball stays bright.
    ball->setLocalZOrder(1001);
    ball->runAction(Sequence::create(
        DelayTime::create(1.0f),
        Spawn::create(EaseExponentialInOut::create(MoveTo::create(1.0f, centre)),
                      ScaleTo::create(1.0f, 2.0f)),
        CallFunc::create([this, ball, centre] { celebrateTarget(ball, centre); }),
        DelayTime::create(2.0f), CallFunc::create([this, ball] { finishTargetUp(ball); })));

    for (Bullet* other : boardBalls())
        if (other != ball && other->state == BALL_IDLE && other->index >= minIndex)
            other->setTag(TAG_RESIZE);

    // A waiting ball made under an earlier minimum may now be too low to play; it leaves before
    // its replacement is created.
    auto* waiting = dynamic_cast<Bullet*>(getChildByTag(TAG_WAITING_BALL));
    if (waiting && waiting->index < minIndex) {
        removeChild(waiting, true);
        createBullet();
    }
    return true;
}

void GameLayer::celebrateTarget(Bullet* ball, Vec2 centre) {
    const Size visible = Director::getInstance()->getVisibleSize();
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 124), visible.width, visible.height);
    if (dim) {
        dim->setTag(TAG_DIM);
        // With its anchor point honoured, the layer is centred on the position set below.
        dim->setIgnoreAnchorPointForPosition(false);
        dim->setAnchorPoint(Vec2(0.5f, 0.5f));
        dim->setPosition(centre);
        addChild(dim, 1000);
    }
    if (Node* effect = board::createEffect("boom_caidai")) {
        effect->setPosition(Vec2(0, 0));
        effect->setTag(TAG_TARGET_EFFECT);
        // As a child of the ball the effect follows it, and 1002 orders it among the ball's
        // children only.
        ball->addChild(effect, 1002);
    }
}

void GameLayer::finishTargetUp(Bullet* ball) {
    // Clearing the tag keeps a later runTargetUpAim from picking this ball again.
    ball->setTag(-1);
    ball->state = BALL_CONSUMED;
    removeChildByTag(TAG_DIM, true);
    playStatus = PLAY_READY;
    wakeupAllBody();
    touchLock = false;
}

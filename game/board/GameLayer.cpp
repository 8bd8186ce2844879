// The board layer: creation, the world and its walls, the frame update, freezing.
#include "game/board/GameLayer.h"

#include <box2d/box2d.h>

#include <new>

#include "engine/director/Director.h"
#include "game/board/B2ContractListener.h"
#include "game/board/B2RayCastListener.h"
#include "game/board/BallRules.h"
#include "game/board/BoardPace.h"
#include "game/board/BoardPhysics.h"
#include "game/board/BoardServices.h"
#include "game/board/Bullet.h"
#include "game/data/LevelRules.h"
#include "game/data/UserData.h"
#include "game/platform/SDKConfig.h"

using namespace engine;

GameLayer* GameLayer::create() {
    auto* layer = new (std::nothrow) GameLayer();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

GameLayer::GameLayer() = default;

// The balls are found through their bodies, so their actions have to be stopped before the world
// is deleted. The listeners go after the world that refers to them. `world` is null when
// updatePhysicsWord never ran.
GameLayer::~GameLayer() {
    unscheduleUpdate();
    if (world) {
        // A merge still growing refers to its body; it must not outlive the world.
        for (Bullet* ball : boardBalls()) ball->stopAllActions();
        world->SetContactListener(nullptr);
    }
    delete world;  // and every body with it
    world = nullptr;
    delete contactListener;
    delete rayListener;
}

// Needs no size or parent yet; the world waits for updatePhysicsWord. The target index must be
// read before recomputeMinIndex, which derives the smallest ball from it.
bool GameLayer::init() {
    if (!Layer::init()) return false;
    UserData* data = UserData::getInstance();
    levelAim = data->getLevelAim();
    levelAimIndex = data->getLevelAimIndex();
    recomputeMinIndex();
    initTouchEvent();
    if (data->getRound() == 0) board::trackEvent("round_start_all_over_day");
    return true;
}

void GameLayer::recomputeMinIndex() {
    const DynamicDiff& d = SDKConfig::getInstance()->dynamicDiff;
    minIndex = computeMinIndex(levelAimIndex, d.beginStage, d.endStage, d.hard);
}

void GameLayer::updatePhysicsWord() {
    if (world) return;  // built once
    const Size size = getContentSize();
    // The layer takes over ownership here; the destructor deletes the world.
    world = createBoardWorld().release();
    createBoardWalls(*world, size.width, size.height);

    // Touch locations are tested against this rectangle, so it is in world space. It is taken once
    // and does not follow a later move of the parent.
    const Vec2 origin = getParent() ? getParent()->convertToWorldSpace(Vec2(0, 0)) : Vec2(0, 0);
    boardRect = Rect(origin.x, origin.y, size.width, size.height);
    // An eighth of the width, cut to whole pixels: 750 gives 93. It must be set before
    // createBullet, which sizes the waiting ball by it.
    baseDiameter = static_cast<int>(size.width * 0.125f);
    launchPos.y = 0.19f * size.height * 0.5f;

    restoreBackupData();
    createBullet();

    contactListener = new B2ContractListener();
    contactListener->callback = [this](b2Contact* contact) { onContact(contact); };
    world->SetContactListener(contactListener);
    scheduleUpdate();
}

std::vector<Bullet*> GameLayer::boardBalls() const {
    std::vector<Bullet*> balls;
    if (!world) return balls;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        if (Bullet* ball = ballOfBody<Bullet>(body)) balls.push_back(ball);
    return balls;
}

// Call only outside the world step, as Box2D does not destroy bodies during one. The body goes
// first, since its user data points at the sprite, which may be freed by removeChild.
void GameLayer::removeBall(b2Body* body, Bullet* ball) {
    world->DestroyBody(body);
    removeChild(ball, true);
}

void GameLayer::update(float dt) {
    if (!world) return;
    // Contacts found in this step mark balls as consumed or merging through onContact; the loop
    // below carries the marks out, when bodies may be destroyed again.
    world->Step(dt, 6, 1);

    bool merged = false;
    for (b2Body* body = world->GetBodyList(); body;) {
        b2Body* next = body->GetNext();  // the body may be destroyed below
        Bullet* ball = ballOfBody<Bullet>(body);
        // Walls have no ball, and the target ball is moved by its own animation, so neither is
        // placed or changed here.
        if (!ball || ball->getTag() == TAG_TARGET_BALL) {
            body = next;
            continue;
        }
        switch (ball->state) {
            case BALL_CONSUMED:
                // Changed at once, so the next frame does not start the vanishing a second time.
                ball->state = BALL_VANISHING;
                ball->destorying();
                break;
            case BALL_DEAD:
                removeBall(body, ball);
                break;
            case BALL_MERGING: {
                // Counted before onMerge, so the first merge of a chain passes 1 and the burst's
                // colour starts with the third.
                comboCount += 1;
                const int n = ball->onMerge(body, baseDiameter, minIndex, comboCount);
                // onMerge gives a result this high without starting an animation, so the survivor
                // leaves too and postMerge gets null.
                if (n > 80) {
                    removeBall(body, ball);
                    ball = nullptr;
                } else {
                    ball->state = BALL_GROWING;
                }
                postMerge(n, ball);
                merged = true;
                break;
            }
            // Idle, growing and vanishing balls all come here, so a ball keeps following its body
            // while it is animated.
            default:
                if (ball->index < minIndex) {
                    removeBall(body, ball);  // small numbers leave when the target rises
                    break;
                }
                ball->setPosition(
                    Vec2(body->GetPosition().x * PTM_RATIO, body->GetPosition().y * PTM_RATIO));
                if (ball->getTag() == TAG_RESIZE) {
                    // Sprite and body take their size from the same diameter, so the picture and
                    // the collision circle agree.
                    const float d = ballDiameter(ball->index, minIndex, baseDiameter);
                    ball->initWidthIndex(ball->index, Size(d, d));
                    setBodyRadius(body, d * 0.5f);
                }
                break;
        }
        body = next;
    }

    // A merge sets the count to 0, and the chain ends on the first frame without a merge that
    // finds it at COMBO_RESET_FRAMES. If that were 3, the frames after a merge would find 0, 1, 2
    // and 3, and the fourth would end the chain.
    const int f = framesSinceMerge;
    framesSinceMerge = f + 1;
    if (merged) {
        framesSinceMerge = 0;
    } else {
        if (f >= COMBO_RESET_FRAMES) {
            comboCount = 0;
            framesSinceMerge = 0;
        }
        // Checked only on frames without a merge, and again on each such frame while progress
        // stays full, so the callback has to bear repeated calls.
        if (UserData::getInstance()->getLevelProgress() >= LEVEL_PROGRESS_FULL &&
            levelCheckCallback)
            levelCheckCallback();
    }

    // The lock is normally lifted by the shot or by a return to PLAY_READY. This count lifts it
    // when neither comes, so the board cannot refuse touches for good.
    if (touchLock) {
        if (touchLockFrames >= TOUCH_LOCK_FRAMES) {
            touchLock = false;
            touchLockFrames = 0;
        } else {
            touchLockFrames += 1;
        }
    } else {
        touchLockFrames = 0;
    }
    backupWhenAtRest();
    // Comes last because it casts a ray through the world and may end the round: the finished
    // balls are gone by then and the sprites stand on their bodies.
    drawGuideLine();
}

void GameLayer::sleepAllBody() {
    // setPlayStatus may be called before the world is built; then there is nothing to freeze.
    if (!world) return;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        if (ballOfBody<Bullet>(body)) freezeBody(body);
}

void GameLayer::wakeupAllBody() {
    if (!world) return;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        if (ballOfBody<Bullet>(body)) releaseBody(body);
}

// The centre is taken in world space and converted, so the result can serve as the position of a
// child of this layer.
Vec2 GameLayer::visibleCentreInLayer() const {
    const Size visible = Director::getInstance()->getVisibleSize();
    return convertToNodeSpace(Vec2(visible.width * 0.5f, visible.height * 0.5f));
}

// The board's play states, touches, the waiting ball, the shot and the guide line.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/2d/Sprite.h"
#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "game/board/B2RayCastListener.h"
#include "game/board/BallRules.h"
#include "game/board/BoardPace.h"
#include "game/board/BoardServices.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/board/OverflowDetector.h"
#include "game/data/UserData.h"

using namespace engine;

void GameLayer::setPlayStatus(PlayStatus status) {
    playStatus = status;
    if (status == PLAY_READY) {
        wakeupAllBody();
        touchLock = false;
    } else {
        sleepAllBody();
    }
}

void GameLayer::initTouchEvent() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegin(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    // A touch the system takes away shoots nothing, but the finger is off the board: the
    // overflow count may end the round again.
    listener->onTouchCancelled = [this](Touch*, Event*) { touchReleased = true; };
    listener->setSwallowTouches(false);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool GameLayer::onTouchBegin(Touch* touch, Event*) {
    if (!touch || playStatus != PLAY_READY) return false;
    if (!boardRect.containsPoint(touch->getLocation())) return false;
    if (board::isWindowOpen() || touchLock) return false;
    touchLock = true;
    touchReleased = false;
    return true;
}

void GameLayer::onTouchMoved(Touch* touch, Event*) {
    if (boardRect.containsPoint(touch->getLocation()))
        moveBullet(convertToNodeSpace(touch->getLocation()), 0.0f, nullptr);
}

void GameLayer::onTouchEnded(Touch* touch, Event*) {
    moveBullet(convertToNodeSpace(touch->getLocation()), SHOT_SLIDE_SECONDS, [this] { shoot(); });
    touchReleased = true;
}

void GameLayer::moveBullet(Vec2 position, float duration, const std::function<void()>& done) {
    Node* ball = getChildByTag(TAG_WAITING_BALL);
    if (!ball) return;
    if (position.x == launchPos.x) {
        if (done) done();
        return;
    }
    const float r = ball->getContentSize().width * 0.5f;
    const float w = getContentSize().width;
    launchPos.x = std::max(r, std::min(position.x, w - r));
    if (duration <= 0) {
        // A move of no duration jumps at once, in this event.
        ball->setPosition(launchPos);
        if (done) done();
        return;
    }
    std::function<void()> then = done;
    Action* slide = Sequence::create(EaseSineOut::create(MoveTo::create(duration, launchPos)),
                                     CallFunc::create([then] {
                                         if (then) then();
                                     }));
    slide->setTag(SHOT_SLIDE_ACTION_TAG);
    ball->runAction(slide);
}

void GameLayer::shoot() {
    // No shot into a board that is not ready (its balls are frozen: the shot would fly through
    // them) or into a pile at the launch line (the ball would start in or under the pile, and
    // Box2D pushes overlapping balls apart, through the bottom wall). The ball stays waiting
    // and the overflow count goes on.
    if (playStatus != PLAY_READY || launchBlocked(launchPos.x)) {
        touchLock = false;
        return;
    }
    if (auto* ball = dynamic_cast<Bullet*>(getChildByTag(TAG_WAITING_BALL))) {
        ball->setTag(-1);
        if (ball->magnum) UserData::getInstance()->setWildBallWaiting(false);
        ball->removeMagnumParticle();
        ball->addPhysics(world, launchPos);
        framesSinceShot = 0;
        framesAtRest = 0;
    }
    createBullet();
    touchLock = false;
}

void GameLayer::createBullet() {
    Bullet* ball = Bullet::create();
    if (!ball) return;
    const int index = nextBallIndex(minIndex, std::rand());
    const float d = ballDiameter(index, minIndex, baseDiameter);
    launchPos.x = (getContentSize().width - d * 0.5f) * 0.5f;
    ball->initWidthIndex(index, Size(d, d));
    ball->setPosition(launchPos);
    ball->setTag(TAG_WAITING_BALL);
    addChild(ball);
    // A bought wild ball outlives the waiting ball it was bought on (a new round, a
    // replacement, a restart of the app) until it is shot.
    if (UserData::getInstance()->isWildBallWaiting()) ball->onMagnum(baseDiameter);
}

bool GameLayer::isWaitbulletMagnum() {
    auto* ball = dynamic_cast<Bullet*>(getChildByTag(TAG_WAITING_BALL));
    return ball && ball->magnum;
}

void GameLayer::drawGuideLine() {
    Node* ball = getChildByTag(TAG_WAITING_BALL);
    if (!ball) {
        if (aimSprite) aimSprite->setVisible(false);
        return;
    }
    const Size ballSize = ball->getContentSize();
    const Vec2 at = ball->getPosition();

    if (aimSprite) {
        aimSprite->setVisible(true);
    } else {
        aimSprite = Sprite::createWithSpriteFrameName("img/or_main_aim.png");
        if (!aimSprite) aimSprite = Sprite::create();  // a missing picture still measures
        aimSprite->setAnchorPoint(Vec2(0.5f, 0.0f));
        addChild(aimSprite);
    }
    aimSprite->setPosition(Vec2(at.x, at.y + ballSize.height * 0.5f));
    aimSprite->setScale(1.0f, 1.0f);

    _guideHeight = aimSprite->getContentSize().height;
    const UpwardHit hit = nearestHitAbove(at.x);
    // One report per cast, the nearest, so the overflow count sees every frame once.
    if (hit.hit) onGuideLineReport(hit.fraction);
}

GameLayer::UpwardHit GameLayer::nearestHitAbove(float x) {
    UpwardHit out;
    Node* ball = getChildByTag(TAG_WAITING_BALL);
    if (!ball || !world) return out;
    const float from = ball->getPositionY() + ball->getContentSize().height;
    const b2Vec2 p1(x / PTM_RATIO, from / PTM_RATIO);
    const b2Vec2 p2(x / PTM_RATIO, getContentSize().height / PTM_RATIO);
    _guideLength = std::fabs(p2.y - p1.y) * PTM_RATIO;
    // Box2D refuses a ray of no length (a ball reaching the top wall).
    if ((p2 - p1).LengthSquared() <= 0) return out;
    if (!rayListener) {
        rayListener = new B2RayCastListener();
        // Box2D reports the fixtures in tree order, not by distance: keep the nearest.
        rayListener->callback = [this](int, b2Vec2, b2Vec2, float fraction) {
            if (_guideHit && fraction >= _guideFraction) return;
            _guideHit = true;
            _guideFraction = fraction;
            b2Fixture* fixture = rayListener->reported;
            _guideBall = fixture
                             ? reinterpret_cast<Bullet*>(fixture->GetBody()->GetUserData().pointer)
                             : nullptr;
        };
    }
    _guideHit = false;
    _guideFraction = 1;
    _guideBall = nullptr;
    world->RayCast(rayListener, p1, p2);
    out.hit = _guideHit;
    out.fraction = _guideFraction;
    out.ball = _guideBall;
    return out;
}

void GameLayer::onGuideLineReport(float fraction) {
    // Without the guide-line picture there is no scale to measure the free room by: a missing
    // picture must not end the round.
    if (_guideHeight <= 0) return;
    const float sy = fraction * _guideLength / _guideHeight;
    if (aimSprite) aimSprite->setScale(1.0f, sy);
    // The count measures the pile alone: not a shot still rising through the guide line, but
    // a pile ball that came down over the ray's start (which the ray cannot see).
    Node* ball = getChildByTag(TAG_WAITING_BALL);
    const float pile = ball ? launchRoom(ball->getPositionX()) / _guideHeight : sy;
    if (countBlockedReport(blockedFrames, pile, playStatus == PLAY_READY, touchReleased)) {
        setGameEnd();
        blockedFrames = 0;
    }
}

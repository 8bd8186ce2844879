// The board built on a 720 x 1000 area, its waiting ball, touches, the shot and the guide line.
#include "tests/game/board/BoardFixture.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/events/Touch.h"
#include "game/board/B2RayCastListener.h"

using namespace boardtest;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// The waiting ball hangs on the layer without counting as a board ball, so boardBalls() stays
// empty until the first shot. Its index is drawn at random, which is why the checks use a range
// and a diameter computed from the index found.
TEST_F(BoardTest, A720By1000BoardHasItsSizesAndOneWaitingBallWithoutABody) {
    makeBoard();
    EXPECT_EQ(layer->baseDiameter, 90);
    EXPECT_FLOAT_EQ(layer->launchPos.y, 95.0f);
    EXPECT_FLOAT_EQ(layer->boardRect.size.width, 720.0f);
    EXPECT_FLOAT_EQ(layer->boardRect.size.height, 1000.0f);
    EXPECT_EQ(layer->playStatus, PLAY_READY);
    Bullet* ball = waiting();
    ASSERT_NE(ball, nullptr);
    EXPECT_GE(ball->index, 1);
    EXPECT_LE(ball->index, 4);
    EXPECT_TRUE(layer->boardBalls().empty());
    const float d = ballDiameter(ball->index, 1, 90);
    EXPECT_FLOAT_EQ(ball->getPositionX(), (720 - d * 0.5f) * 0.5f);
    EXPECT_FLOAT_EQ(ball->getPositionY(), 95.0f);
}

// Sizes grow by 9 px per index from 81. The picture repeats after twelve, so 13 uses ball1 again
// and 24 uses ball12. The label is two to the power of the index, shortened from 4096 on: 12 gives
// 4K, 24 gives 16M.
TEST_F(BoardTest, BallPictureLabelAndSizeFollowTheIndex) {
    makeBoard();
    auto* cache = engine::SpriteFrameCache::getInstance();
    const struct {
        int index;
        const char* picture;
        const char* label;
        float diameter, fontSize;
    } cases[] = {
        {1, "img/ball1.png", "2", 81, 34.2f},    {2, "img/ball2.png", "4", 90, 36.0f},
        {4, "img/ball4.png", "16", 108, 39.6f},  {12, "img/ball12.png", "4K", 180, 54.0f},
        {13, "img/ball1.png", "8K", 189, 55.8f}, {24, "img/ball12.png", "16M", 288, 75.6f}};
    for (const auto& c : cases) {
        Bullet* ball = Bullet::create();
        const float d = ballDiameter(c.index, 1, 90);
        ASSERT_TRUE(ball->initWidthIndex(c.index, engine::Size(d, d)));
        EXPECT_FLOAT_EQ(ball->getContentSize().width, c.diameter) << c.index;
        // Checked first because a picture missing from the cache would give null, and a ball
        // without a frame would then pass the comparison below.
        ASSERT_NE(cache->getSpriteFrameByName(c.picture), nullptr) << c.picture;
        EXPECT_EQ(ball->getSpriteFrame(), cache->getSpriteFrameByName(c.picture)) << c.index;
        auto* label = dynamic_cast<engine::Label*>(ball->getChildByTag(TAG_BALL_LABEL));
        ASSERT_NE(label, nullptr) << c.index;
        EXPECT_EQ(label->getString(), c.label);
        // The listed font sizes are a fifth of the diameter plus 18: 81 px gives 16.2 + 18 = 34.2,
        // and 288 px gives 75.6.
        EXPECT_NEAR(label->getBMFontSize(), c.fontSize, 1e-3f) << c.index;
        EXPECT_FLOAT_EQ(label->getPositionX(), d * 0.5f);
        EXPECT_FLOAT_EQ(label->getPositionY(), d * 0.5f);
        // Made again as another ball: one label only, the new one.
        ASSERT_TRUE(ball->initWidthIndex(c.index + 1, engine::Size(d, d)));
        int labels = 0;
        // Counted by hand, since getChildByTag returns only the first match and would hide a
        // leftover label.
        for (engine::Node* child : ball->getChildren()) labels += child->getTag() == TAG_BALL_LABEL;
        EXPECT_EQ(labels, 1);
    }
}

// Frames from the release until the waiting ball had turned into a shot ball.
int framesUntilShot(BoardTest* t, GameLayer* layer, size_t ballsBefore) {
    // The count is tested before a frame runs, so 0 means the shot left inside the touch release
    // itself. The limit of 60 frames is far beyond the 0.2 s slide; reaching it returns -1.
    for (int i = 0; i < 60; ++i) {
        if (layer->boardBalls().size() > ballsBefore) return i;
        engine::Director::getInstance()->mainLoop(kDt);
    }
    (void)t;
    return -1;
}

// A ball already at the clamped release point is shot at once; otherwise it slides there first. A
// move is not clamped, only the release is, so a ball dragged to 719 still has to slide back.
TEST_F(BoardTest, TheShotStartsAtTheReleasePointAfterTheSlide) {
    const struct {
        const char* what;
        bool move;
        float moveX, releaseX;
        float shotX;  // -1: the start position of the waiting ball
        bool slides;
    } cases[] = {
        {"release where the move took the ball", true, 500, 500, 500, false},
        {"tap without a move", false, 0, 200, 200, true},
        {"release at 0 clamps to half a ball", true, 300, 0, -2, true},
        {"release beyond the clamp after a move there", true, 719, 719, -3, true},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh board: the previous shot would still be on it, and
        // framesUntilShot is told that zero balls were there before.
        TearDown();
        SetUp();
        makeBoard();
        frame();
        Bullet* ball = waiting();
        const float r = ball->getContentSize().width * 0.5f;
        float expectX = c.shotX;
        // The clamp depends on the randomly drawn ball, so the table holds -2 for the left limit
        // and -3 for the right. With an 81 px ball they become 40.5 and 679.5.
        if (c.shotX == -2) expectX = r;
        if (c.shotX == -3) expectX = 720 - r;
        touch(TouchPhase::BEGAN, c.move ? c.moveX : c.releaseX, 300);
        if (c.move) touch(TouchPhase::MOVED, c.moveX, 310);
        touch(TouchPhase::ENDED, c.releaseX, 320);
        const int n = framesUntilShot(this, layer, 0);
        ASSERT_GE(n, 0) << c.what;
        if (c.slides) {
            // The 0.2 s slide: started in the release frame, first step one frame later with
            // no time counted, done once 0.2 s have been added.
            EXPECT_GE(n, 12) << c.what;
            EXPECT_LE(n, 14) << c.what;
        } else {
            EXPECT_EQ(n, 0) << c.what;
        }
        ASSERT_EQ(layer->boardBalls().size(), 1u) << c.what;
        Bullet* shot = layer->boardBalls()[0];
        // The waiting ball itself becomes the shot and gives up its tag, so a lookup by tag now
        // finds its successor.
        EXPECT_EQ(shot, ball) << c.what;
        EXPECT_EQ(shot->getTag(), -1) << c.what;
        b2Body* body = bodyOf(shot);
        // The body started at the launch point and flew one step at most.
        // (the body is one pixel wider than the picture, so a wall may push it by that pixel)
        EXPECT_NEAR(body->GetPosition().x * 32, expectX, 1.5f) << c.what;
        EXPECT_NEAR(body->GetLinearVelocity().y, 40.0f, 0.5f) << c.what;
        // 40 m/s at 32 px per metre is 1280 px/s, about 21 px a frame. The bound leaves two frames
        // of flight, roughly 138 px.
        EXPECT_LT(body->GetPosition().y * 32, 95.0f + 40 * 32 * 2 * kDt) << c.what;
        ASSERT_NE(waiting(), nullptr) << c.what;
        EXPECT_NE(waiting(), ball) << c.what;
        EXPECT_FALSE(layer->touchLock) << c.what;
        EXPECT_TRUE(layer->touchReleased) << c.what;
    }
}

// A shot right behind another up the same column is not refused: the one ahead is on its
// way, not the pile.
TEST_F(BoardTest, ShotsInQuickSuccessionUpOneColumnAllFly) {
    makeBoard();
    frame();
    for (int shot = 1; shot <= 5; ++shot) {
        // Read anew for each shot, because the start position varies with the ball's size.
        // Releasing exactly there avoids the slide, so the new ball can be counted without running
        // a frame.
        const float x = waiting()->getPositionX();
        touch(TouchPhase::BEGAN, x, 300);
        touch(TouchPhase::ENDED, x, 300);
        EXPECT_EQ(layer->boardBalls().size(), static_cast<size_t>(shot)) << "shot " << shot;
        // Fewer than the ten updates the touch lock lasts; the next touch is accepted because a
        // shot frees the lock early.
        frames(7);
    }
}

// A shot released while a window has stopped the board (during the slide) does not fly: its
// body would pass through the frozen balls.
TEST_F(BoardTest, ASlideThatEndsOnAStoppedBoardShootsNothing) {
    makeBoard();
    frame();
    Bullet* ball = waiting();
    touch(TouchPhase::BEGAN, 200, 300);
    touch(TouchPhase::ENDED, 200, 300);
    // The stop falls between the release and the end of the slide. The slide still moves the ball,
    // but its end must neither shoot nor leave the lock set, or the touch after the restart would
    // be refused.
    layer->setPlayStatus(PLAY_STOPPED);
    frames(20);
    EXPECT_EQ(waiting(), ball);
    EXPECT_TRUE(layer->boardBalls().empty());
    EXPECT_FALSE(layer->touchLock);
    layer->setPlayStatus(PLAY_READY);
    touch(TouchPhase::BEGAN, 200, 300);
    touch(TouchPhase::ENDED, 200, 300);  // where the slide left it: a shot at once
    EXPECT_EQ(layer->boardBalls().size(), 1u);
}

// The first finger is never lifted here, so the lock runs out by counting updates alone: still
// held after the ninth, free after the tenth.
TEST_F(BoardTest, TheTouchLockHoldsTenFrameUpdates) {
    makeBoard();
    touch(TouchPhase::BEGAN, 300, 300, 1);
    EXPECT_TRUE(layer->touchLock);
    EXPECT_FALSE(layer->touchReleased);
    for (int i = 1; i <= 9; ++i) {
        frame();
        EXPECT_TRUE(layer->touchLock) << "after update " << i;
    }
    frame();
    EXPECT_FALSE(layer->touchLock);
    // A second finger is taken now.
    touch(TouchPhase::BEGAN, 400, 300, 2);
    EXPECT_TRUE(layer->touchLock);
}

TEST_F(BoardTest, TouchesAreRefusedOutsideTheBoardInAWindowOrWhenNotReady) {
    makeBoard();
    const struct {
        const char* what;
        float y;
        bool window;
        PlayStatus status;
    } cases[] = {{"outside the board", 1100, false, PLAY_READY},
                 {"a window is open", 300, true, PLAY_READY},
                 {"board stopped", 300, false, PLAY_STOPPED},
                 {"board busy", 300, false, PLAY_BUSY}};
    // Each case breaks one condition and keeps the others valid, so a refusal can be traced to it.
    // A refused touch must not take the lock either.
    for (const auto& c : cases) {
        windowOpen = c.window;
        layer->setPlayStatus(c.status);
        engine::Touch t;
        t.setTouchInfo(1, Vec2(300, c.y));
        EXPECT_FALSE(layer->onTouchBegin(&t, nullptr)) << c.what;
        EXPECT_FALSE(layer->touchLock) << c.what;
        layer->setPlayStatus(PLAY_READY);
    }
    // The board is ready and no window is open by now, so the null touch is the only reason left
    // to refuse.
    EXPECT_FALSE(layer->onTouchBegin(nullptr, nullptr));
}

TEST_F(BoardTest, NextBallsAreEquallyLikelyFromTheLowestIndexAndPlacedLeftOfCentre) {
    makeBoard();
    layer->minIndex = 3;
    int seen[4] = {};
    for (int i = 0; i < 400; ++i) {
        layer->removeChildByTag(TAG_WAITING_BALL, true);
        layer->createBullet();
        Bullet* ball = waiting();
        // These must stop the test, not just report, because the index is used as a position in
        // seen.
        ASSERT_GE(ball->index, 3);
        ASSERT_LE(ball->index, 6);
        ++seen[ball->index - 3];
        const float d = ballDiameter(ball->index, 3, 90);
        ASSERT_FLOAT_EQ(ball->getContentSize().width, d);
        ASSERT_FLOAT_EQ(ball->getPositionX(), (720 - d * 0.5f) * 0.5f);
    }
    for (int k = 0; k < 4; ++k) {
        // 400 draws over four indices give 100 each on average, with a standard deviation near
        // 8.7, so the limits allow a little over three deviations.
        EXPECT_GT(seen[k], 70) << "index " << 3 + k;
        EXPECT_LT(seen[k], 130) << "index " << 3 + k;
    }
    // The listed placements: 90 wide at 337.5, 108 wide at 333.
    layer->minIndex = 1;
    // Only indices 2 and 4 are checked. Each comes up in a quarter of the draws, so the chance
    // that 50 draws miss a given one is below one in a million.
    for (int i = 0; i < 50; ++i) {
        layer->removeChildByTag(TAG_WAITING_BALL, true);
        layer->createBullet();
        if (waiting()->index == 2) {
            EXPECT_FLOAT_EQ(waiting()->getPositionX(), 337.5f);
        }
        if (waiting()->index == 4) {
            EXPECT_FLOAT_EQ(waiting()->getPositionX(), 333.0f);
        }
    }
}

TEST_F(BoardTest, GuideLineIsAsLongAsTheFreeRoomUpToTheFirstBall) {
    makeBoard();
    Bullet* ball = waiting();
    layer->drawGuideLine();
    engine::Sprite* aim = layer->aimSprite;
    ASSERT_NE(aim, nullptr);
    const float aimHeight = aim->getContentSize().height;
    ASSERT_GT(aimHeight, 0);
    const float bx = ball->getPositionX(), bh = ball->getContentSize().height;
    // The ray starts a full ball height above the ball's position, while the line is drawn from
    // half a height. For a 90 px ball that is 185 and 140, and the scale on an empty board covers
    // 1000 - 185 = 815 px.
    const float rayStart = 95 + bh;
    EXPECT_FLOAT_EQ(aim->getPositionX(), bx);
    EXPECT_FLOAT_EQ(aim->getPositionY(), 95 + bh * 0.5f);
    // Empty board: the ray reaches the top wall.
    EXPECT_NEAR(aim->getScaleY(), (1000 - rayStart) / aimHeight, 1e-3f);

    const float gaps[] = {10, 80, 300};
    for (float gap : gaps) {
        Bullet* obstacle = addBall(6, Vec2(bx, 0));
        const float r = obstacle->getContentSize().width * 0.5f + 1;  // the body's radius
        // Only the body is moved, since the ray meets bodies and not pictures. Adding the radius
        // puts its lowest point exactly gap pixels above the ray's start. No frame runs before the
        // line is drawn, so the ball cannot fall.
        bodyOf(obstacle)->SetTransform(b2Vec2(bx / 32, (rayStart + gap + r) / 32), 0);
        layer->drawGuideLine();
        EXPECT_NEAR(aim->getScaleY(), gap / aimHeight, 1e-3f) << "gap " << gap;
        // Left in place, the ball at 10 px would hide those at 80 and 300. The body goes first,
        // while the ball it is looked up from still exists.
        layer->world->DestroyBody(bodyOf(obstacle));
        layer->removeChild(obstacle, true);
    }
}

TEST_F(BoardTest, GuideLineRaysPassThroughFrozenBalls) {
    makeBoard();
    Bullet* ball = waiting();
    const float bx = ball->getPositionX(), rayStart = 95 + ball->getContentSize().height;
    Bullet* obstacle = addBall(6, Vec2(bx, rayStart + 100));
    // Stopping the board freezes the ball just placed in the ray's path. The line must then reach
    // the top wall as if the board were empty, instead of ending below the ball.
    layer->setPlayStatus(PLAY_STOPPED);
    layer->drawGuideLine();
    EXPECT_NEAR(layer->aimSprite->getScaleY(),
                (1000 - rayStart) / layer->aimSprite->getContentSize().height, 1e-3f);
    (void)obstacle;
}

}  // namespace

// Merges on the real world, frame by frame: pairs, the survivor's growth, combos, the target.
#include "tests/game/board/BoardFixture.h"

#include "game/app/Global.h"

using namespace boardtest;
using engine::Vec2;

namespace {

class MergeTest : public BoardTest {
  public:
    // Two balls of `index` touching each other (overlapping by a pixel), by default under the
    // top wall.
    std::pair<Bullet*, Bullet*> touchingPair(int index, float y = 0) {
        const float d = ballDiameter(index, 1, 90);
        const float top = y > 0 ? y : 1000 - d * 0.5f - 1;
        Bullet* a = addBall(index, Vec2(360 - d * 0.5f, top));
        Bullet* b = addBall(index, Vec2(360 + d * 0.5f, top));
        return {a, b};
    }
};

TEST_F(MergeTest, TwoEqualBallsMergeEndToEnd) {
    makeBoard();
    std::vector<float> progress;
    std::vector<int> combos;
    int targetChanges = 0;
    layer->levelProgressCallback = [&](float p) { progress.push_back(p); };
    layer->comboCallback = [&](int c) { combos.push_back(c); };
    layer->targetChangedCallback = [&](bool) { ++targetChanges; };
    auto [a, b] = touchingPair(3);

    frame();  // the step marks the pair; this frame's update already handles the marks
    const bool bSurvives = b->state == BALL_GROWING;
    Bullet* survivor = bSurvives ? b : a;
    Bullet* absorbed = bSurvives ? a : b;
    ASSERT_EQ(survivor->state, BALL_GROWING);
    ASSERT_EQ(absorbed->state, BALL_VANISHING);
    EXPECT_EQ(layer->comboCount, 1);
    EXPECT_EQ(combos, std::vector<int>{1});
    EXPECT_EQ(progress, std::vector<float>{1.0f});
    EXPECT_EQ(targetChanges, 0);
    EXPECT_TRUE(sounds.empty());  // no voice for the first merge
    EXPECT_EQ(UserData::getInstance()->getEvent(KEY_BEST_BALL, 9), 9);  // 8s record nothing
    const float mergeX = bodyOf(survivor)->GetPosition().x * 32;

    // The absorbed ball is gone within the 0.1 s fade and one more frame.
    int framesGone = 0;
    while (onBoard(absorbed) && framesGone < 20) {
        frame();
        ++framesGone;
    }
    EXPECT_FALSE(onBoard(absorbed));
    EXPECT_LE(framesGone, 9);

    // The survivor becomes 16 and idle 0.4 s after the merge, where it was.
    int framesIdle = framesGone;
    while (survivor->state != BALL_IDLE && framesIdle < 60) {
        frame();
        ++framesIdle;
    }
    EXPECT_EQ(survivor->state, BALL_IDLE);
    EXPECT_GE(framesIdle, 24);
    EXPECT_LE(framesIdle, 27);
    EXPECT_EQ(survivor->index, 4);
    EXPECT_FLOAT_EQ(survivor->getContentSize().width, 108.0f);
    EXPECT_FLOAT_EQ(bodyOf(survivor)->GetFixtureList()->GetShape()->m_radius, 55.0f / 32);
    EXPECT_FLOAT_EQ(bodyOf(survivor)->GetFixtureList()->GetDensity(), 0.2f);
    EXPECT_NEAR(bodyOf(survivor)->GetPosition().x * 32, mergeX, 60.0f);
    EXPECT_EQ(effects, std::vector<std::string>{"boom_yanwu"});
    EXPECT_EQ(layer->boardBalls().size(), 1u);
}

TEST_F(MergeTest, ThreeEqualBallsTouchingAtOnceMergeOnePair) {
    makeBoard();
    const float d = ballDiameter(4, 1, 90), y = 1000 - d * 0.5f - 1;
    for (int i = 0; i < 3; ++i) addBall(4, Vec2(360 + (i - 1) * (d + 1), y));
    frame();
    int growing = 0, vanishing = 0, idle = 0;
    for (Bullet* ball : layer->boardBalls()) {
        growing += ball->state == BALL_GROWING;
        vanishing += ball->state == BALL_VANISHING;
        idle += ball->state == BALL_IDLE;
    }
    EXPECT_EQ(growing, 1);
    EXPECT_EQ(vanishing, 1);
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(layer->comboCount, 1);
}

TEST_F(MergeTest, AWildBallIsAbsorbedAndTheNumberGrows) {
    makeBoard();
    bool used = false;
    layer->onMagnumBullet([&](bool ok) { used = ok; });
    ASSERT_TRUE(used);
    Bullet* wild = waiting();
    ASSERT_TRUE(layer->isWaitbulletMagnum());
    const int wildIndex = wild->index;
    EXPECT_EQ(wild->getChildByTag(TAG_BALL_LABEL), nullptr);
    EXPECT_NE(wild->getChildByTag(TAG_WILD_EFFECT), nullptr);
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back(), "2048_wnq");
    EXPECT_EQ(wild->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                          "img/ic_item_wild.png"));

    Bullet* target = addBall(6, Vec2(wild->getPositionX(), 1000 - 63));  // a 64 at the top
    touch(engine::TouchPhase::BEGAN, wild->getPositionX(), 300);
    touch(engine::TouchPhase::ENDED, wild->getPositionX(), 300);  // shoots at once
    EXPECT_EQ(wild->getChildByTag(TAG_WILD_EFFECT), nullptr);     // flies without its effect
    EXPECT_EQ(wild->index, wildIndex);
    for (int i = 0; i < 120 && onBoard(wild); ++i) frame();
    EXPECT_FALSE(onBoard(wild));
    for (int i = 0; i < 60 && target->state != BALL_IDLE; ++i) frame();
    EXPECT_EQ(target->index, 7);
    EXPECT_FALSE(layer->isWaitbulletMagnum());
}

TEST_F(MergeTest, TheComboResetsAfterThirtyFramesWithoutAMerge) {
    makeBoard();
    layer->comboCount = 5;
    layer->framesSinceMerge = 0;
    frames(29);
    EXPECT_EQ(layer->comboCount, 5);
    frame();
    EXPECT_EQ(layer->comboCount, 0);
}

TEST_F(MergeTest, AFullProgressBarIsCheckedOnEveryFrameWithoutAMerge) {
    makeBoard();
    int checks = 0;
    layer->levelCheckCallback = [&] { ++checks; };
    frames(5);
    EXPECT_EQ(checks, 0);
    UserData::getInstance()->addLevelProgress(100, true);
    frames(5);
    EXPECT_EQ(checks, 5);
    touchingPair(3);
    frame();  // a merge frame: no check
    EXPECT_EQ(checks, 5);
    frame();
    EXPECT_EQ(checks, 6);
    UserData::getInstance()->addLevelProgress(40, true);
    frames(3);
    EXPECT_EQ(checks, 6);
}

TEST_F(MergeTest, ChainCountsAndTheVoiceFollowsTheEnginesClock) {
    makeBoard();
    frames(150);  // 2.5 s on the engine's clock
    auto [a, b] = touchingPair(2);
    (void)a;
    (void)b;
    layer->comboCount = 2;  // two merges of this chain already happened
    frame();
    EXPECT_EQ(layer->comboCount, 3);
    EXPECT_EQ(sounds, std::vector<std::string>{"ui://Package1/sfx_voice1"});
    EXPECT_EQ(layer->lastVoiceTime, 2);
    frames(14);  // the burst starts 0.2 s into the growth, with the index from before
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0], Global::getParticleTitle(2));  // the coloured burst from 3 on

    // Another merge less than 2 s later: counted, no voice.
    touchingPair(1, 700);
    for (int i = 0; i < 10 && layer->comboCount < 4; ++i) frame();
    EXPECT_EQ(layer->comboCount, 4);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(MergeTest, AMergeReachingTheTargetRaisesItOneStep) {
    makeBoard();
    std::vector<bool> changes;
    layer->targetChangedCallback = [&](bool reached) { changes.push_back(reached); };
    touchingPair(8);
    frame();
    Bullet* target = dynamic_cast<Bullet*>(layer->getChildByTag(TAG_TARGET_BALL));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->index, 8);  // grows into 512 during its animation
    EXPECT_EQ(changes, std::vector<bool>{true});
    EXPECT_EQ(countEvents("stage_up", "stage_512"), 1);
    EXPECT_EQ(layer->levelAim, 10);
    EXPECT_EQ(layer->levelAimIndex, 2);
    EXPECT_EQ(UserData::getInstance()->getLevelAim(), 10);
    EXPECT_EQ(UserData::getInstance()->getLevelAimIndex(), 2);
    EXPECT_EQ(UserData::getInstance()->getEvent(KEY_BEST_BALL, 9), 9);
    // The target ball is left alone by the frame update: its body moves, the sprite does not.
    const Vec2 at = target->getPosition();
    bodyOf(target)->SetTransform(b2Vec2(1, 1), 0);
    frame();
    EXPECT_EQ(target->getPosition(), at);
}

TEST_F(MergeTest, MergingTwoNinesRecordsTheBestBall) {
    makeBoard();
    layer->levelAim = 12;
    touchingPair(9);
    frame();
    EXPECT_EQ(UserData::getInstance()->getEvent(KEY_BEST_BALL, 9), 10);
    EXPECT_EQ(layer->levelAim, 12);  // 1024 is below the target 4K
}

TEST_F(MergeTest, AMergeOfTwoEightiesRemovesTheSurvivor) {
    makeBoard();
    std::vector<bool> changes;
    layer->targetChangedCallback = [&](bool reached) { changes.push_back(reached); };
    // Huge balls: place them side by side under the top wall.
    Bullet* a = addBall(80, Vec2(200, 700));
    Bullet* b = addBall(80, Vec2(520, 700));
    bodyOf(a)->GetFixtureList()->GetShape()->m_radius = 161.0f / 32;
    bodyOf(b)->GetFixtureList()->GetShape()->m_radius = 161.0f / 32;
    frame();
    EXPECT_EQ(layer->comboCount, 1);
    EXPECT_EQ(changes, std::vector<bool>{true});  // postMerge ran for index 81 without a ball
    EXPECT_EQ(layer->getChildByTag(TAG_TARGET_BALL), nullptr);
    frames(10);
    EXPECT_TRUE(layer->boardBalls().empty());
    EXPECT_EQ(UserData::getInstance()->getEvent(KEY_BEST_BALL, 9), 9);  // no record above 79
}

TEST_F(MergeTest, BallsBelowTheLowestIndexLeaveAtOnce) {
    makeBoard();
    layer->levelAimIndex = 3;
    Bullet* small = addBall(1, Vec2(100, 500));
    Bullet* other = addBall(3, Vec2(600, 500));
    layer->postMerge(9, nullptr);  // the target rises: aim index 4, lowest index 2
    EXPECT_EQ(layer->minIndex, 2);
    frame();
    EXPECT_FALSE(onBoard(small));
    EXPECT_TRUE(onBoard(other));
}

TEST_F(MergeTest, LowestIndexFollowsTheDifficultyShiftAtInit) {
    const struct { int hard, minIndex; } cases[] = {{2, 1}, {0, 3}};
    for (const auto& c : cases) {
        UserData::getInstance()->setLevelAimIndex(5);
        DynamicDiff d;
        d.beginStage = 0;
        d.endStage = 80;
        d.hard = c.hard;
        SDKConfig::getInstance()->dynamicDiff = d;
        GameLayer* board = GameLayer::create();
        EXPECT_EQ(board->minIndex, c.minIndex) << "hard " << c.hard;
    }
}

TEST_F(MergeTest, TargetUpAnimationTakesFourSecondsAndResizesTheRest) {
    makeBoard();
    layer->levelAimIndex = 3;
    touchingPair(8);
    Bullet* small = addBall(1, Vec2(100, 400));
    Bullet* keep = addBall(5, Vec2(600, 400));
    frame();
    Bullet* target = dynamic_cast<Bullet*>(layer->getChildByTag(TAG_TARGET_BALL));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(layer->minIndex, 2);
    frames(30);                          // the merge animation ends
    layer->setPlayStatus(PLAY_STOPPED);  // the window that opens stops the board
    layer->runTargetUpAim();
    EXPECT_EQ(keep->getTag(), TAG_RESIZE);
    EXPECT_FALSE(onBoard(small));
    EXPECT_EQ(target->getLocalZOrder(), 1001);
    frames(2 * 60 + 6);
    EXPECT_NE(layer->getChildByTag(TAG_DIM), nullptr);
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back(), "boom_caidai");
    EXPECT_EQ(layer->playStatus, PLAY_STOPPED);
    frames(2 * 60 - 8);
    EXPECT_EQ(layer->playStatus, PLAY_STOPPED);
    frames(6);
    EXPECT_EQ(layer->playStatus, PLAY_READY);
    EXPECT_EQ(layer->getChildByTag(TAG_DIM), nullptr);
    frames(12);
    EXPECT_FALSE(onBoard(target));
    // Resized to the new lowest index: 99 px for a 32 with lowest index 2.
    EXPECT_FLOAT_EQ(keep->getContentSize().width, ballDiameter(5, 2, 90));
    EXPECT_FLOAT_EQ(bodyOf(keep)->GetFixtureList()->GetShape()->m_radius,
                    ballDiameter(5, 2, 90) * 0.5f / 32);
}

}  // namespace

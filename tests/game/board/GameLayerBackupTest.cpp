// The saved game in progress: the exact backup text, restoring it, skipping bad records, and
// the victims of a hammer or revive that leave the board before the strike ends.
#include "tests/game/board/BoardFixture.h"

#include "engine/2d/Label.h"
#include "game/app/Global.h"
#include "game/board/BoardPace.h"

#include <algorithm>

using namespace boardtest;
using engine::TouchPhase;
using engine::Vec2;

namespace {

class BackupTest : public BoardTest {
  public:
    GameLayer* boardWithBackup(const std::string& backup) {
        UserData::getInstance()->setBackup(backup);
        return makeBoard();
    }
};

TEST_F(BackupTest, AnEmptyBoardWritesTheEmptyString) {
    makeBoard();
    UserData::getInstance()->setBackup("something");
    layer->backupGameData(false);
    EXPECT_EQ(UserData::getInstance()->getBackup(), "");
}

TEST_F(BackupTest, IdleBallsAreWrittenNewestFirstInTheirExactForm) {
    makeBoard();
    Bullet* first = addBall(3, Vec2(337.5f, 880));
    bodyOf(first)->SetLinearVelocity(b2Vec2(2.0f, 1.25f));  // x speed is not saved
    Bullet* merging = addBall(4, Vec2(100, 500));
    merging->state = BALL_GROWING;
    Bullet* second = addBall(5, Vec2(100, 200));
    bodyOf(second)->SetLinearVelocity(b2Vec2(0, -3.5f));
    bodyOf(second)->SetAngularVelocity(0.25f);
    layer->backupGameData(false);
    EXPECT_EQ(UserData::getInstance()->getBackup(),
              "5_100.000000_200.000000_-3.500000_0.250000,"
              "3_337.500000_880.000000_1.250000_0.000000,");
    EXPECT_EQ(layer->boardBalls().size(), 3u);  // bodies kept
    // The store has it too.
    EXPECT_EQ(UserData(nullptr).getBackup(), UserData::getInstance()->getBackup());

    layer->backupGameData(true);
    EXPECT_EQ(layer->world->GetBodyCount(), 0);
}

// A shot ball is in the backup once the board has come to rest, without the page or the app
// going to the background: a game ended later (a closed tab, a killed process) keeps it. A
// window that holds the board delays the save until play goes on.
TEST_F(BackupTest, AShotIsSavedOnceTheBoardComesToRest) {
    for (const bool heldByWindow : {false, true}) {
        TearDown();
        SetUp();
        makeBoard();
        frame();
        UserData::getInstance()->setBackup("");
        touch(TouchPhase::BEGAN, 360, 300);
        touch(TouchPhase::ENDED, 360, 320);
        int n = 0;
        while (layer->boardBalls().empty() && n < 60) {
            frame();
            ++n;
        }
        ASSERT_EQ(layer->boardBalls().size(), 1u) << "no shot after " << n << " frames";
        EXPECT_EQ(UserData::getInstance()->getBackup(), "") << "saved while the ball flies";
        if (heldByWindow) {
            layer->setPlayStatus(PLAY_STOPPED);
            frames(BACKUP_LATEST_FRAMES + 20);
            EXPECT_EQ(UserData::getInstance()->getBackup(), "") << "saved while a window is open";
            layer->setPlayStatus(PLAY_READY);
        }
        int rest = 0;
        while (UserData::getInstance()->getBackup().empty() && rest < BACKUP_LATEST_FRAMES + 5) {
            frame();
            ++rest;
        }
        const std::string backup = UserData::getInstance()->getBackup();
        EXPECT_EQ(std::count(backup.begin(), backup.end(), ','), 1) << backup;
        EXPECT_LT(rest, BACKUP_LATEST_FRAMES) << "saved only at the latest frame, not at rest";
        EXPECT_TRUE(layer->boardAtRest());
        EXPECT_EQ(UserData(nullptr).getBackup(), backup) << "not in the store";
    }
}

TEST_F(BackupTest, RestoredBallsComeBackHeavierDampedAndBouncier) {
    boardWithBackup("5_100.000000_200.000000_-3.500000_0.250000,");
    std::vector<Bullet*> balls = layer->boardBalls();
    ASSERT_EQ(balls.size(), 1u);
    Bullet* ball = balls[0];
    EXPECT_EQ(ball->index, 5);
    EXPECT_EQ(ball->getTag(), -1);
    EXPECT_EQ(ball->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(ball->getContentSize().width, ballDiameter(5, 1, 90));
    b2Body* body = bodyOf(ball);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 100.0f / 32);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 200.0f / 32);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, -3.5f);
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 0.25f);
    EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.8f);
    b2Fixture* f = body->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetDensity(), 25.0f);
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, (ballDiameter(5, 1, 90) * 0.5f + 1) / 32);
    const float e = f->GetRestitution();
    EXPECT_TRUE(e == 0.4f || e == 0.5f || e == 0.6f) << e;
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0011);
    // The backup stays as it was until the next one.
    EXPECT_EQ(UserData::getInstance()->getBackup(), "5_100.000000_200.000000_-3.500000_0.250000,");
    // Restored before the first waiting ball.
    ASSERT_NE(waiting(), nullptr);
}

TEST_F(BackupTest, RestoringSkipsMalformedRecordsAndKeepsTheOthers) {
    const struct {
        const char* backup;
        std::vector<int> indices;  // newest body first
    } cases[] = {
        {"", {}},
        {"5_100_200,", {}},
        {"7_1_2_3_4,,8_1_2_3_4", {8, 7}},
        {"x_1_2_3_4,3_300_400_0_0,", {3}},
        {"3_300_400_0_0,nan_1_2_3_4,0_1_2_3_4,81_1_2_3_4,4_1_2_inf_4,2_50_60_0_0", {2, 3}},
        {",,,_,__,", {}},
        // A speed beyond the limit (found by fuzzing: the solver turned the ball into NaN).
        {"80_3_0_5001e30_0,6_300_400_0_0,", {6}},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        boardWithBackup(c.backup);
        std::vector<int> indices;
        for (Bullet* b : layer->boardBalls()) indices.push_back(b->index);
        EXPECT_EQ(indices, c.indices) << c.backup;
    }
}

TEST_F(BackupTest, AWildBallIsSavedAsAPlainBallOfItsIndex) {
    makeBoard();
    layer->onMagnumBullet(nullptr);
    Bullet* wild = waiting();
    const int index = wild->index;
    touch(engine::TouchPhase::BEGAN, wild->getPositionX(), 300);
    touch(engine::TouchPhase::ENDED, wild->getPositionX(), 300);
    frame();
    layer->backupGameData(false);
    const std::string saved = UserData::getInstance()->getBackup();
    TearDown();
    SetUp();
    boardWithBackup(saved);
    ASSERT_EQ(layer->boardBalls().size(), 1u);
    Bullet* back = layer->boardBalls()[0];
    EXPECT_EQ(back->index, index);
    EXPECT_FALSE(back->magnum);
    auto* label = dynamic_cast<engine::Label*>(back->getChildByTag(TAG_BALL_LABEL));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), Global::getLabel(index));
}

TEST_F(BackupTest, BallsBelowTheLowestIndexAreRestoredAndLeaveOnTheFirstFrame) {
    UserData::getInstance()->setLevelAimIndex(4);  // lowest index 2
    boardWithBackup("1_100_500_0_0,3_300_500_0_0,");
    EXPECT_EQ(layer->minIndex, 2);
    EXPECT_EQ(layer->boardBalls().size(), 2u);
    frame();
    ASSERT_EQ(layer->boardBalls().size(), 1u);
    EXPECT_EQ(layer->boardBalls()[0]->index, 3);
}

// --- Victims that leave the board during the strike ------------------------------------------

TEST_F(BackupTest, AResetDuringAReviveLeavesTheVictimsAloneAndStillReleasesTheBoard) {
    makeBoard();
    std::vector<Bullet*> victims = {addBall(5, Vec2(100, 900)), addBall(5, Vec2(300, 900)),
                                    addBall(5, Vec2(500, 900))};
    addBall(2, Vec2(650, 900));
    // Watch one victim beyond its life on the board.
    Bullet* watched = victims[1];
    watched->retain();
    layer->setGameEnd();
    layer->revive();
    frames(30);
    layer->reset(true);  // every ball vanishes; the victims leave the board
    frames(30);
    EXPECT_FALSE(onBoard(watched));
    EXPECT_EQ(watched->getParent(), nullptr);
    const BallState before = watched->state;
    // A second revive overlapping the first, on the fresh board, with nothing to strike.
    layer->revive();
    frames(200);                        // both animations end
    EXPECT_EQ(watched->state, before);  // never touched again
    EXPECT_EQ(watched->getParent(), nullptr);
    EXPECT_EQ(layer->getChildByTag(TAG_HAMMER), nullptr);
    EXPECT_EQ(layer->getChildByTag(999), nullptr);
    EXPECT_EQ(layer->playStatus, PLAY_READY);
    EXPECT_FALSE(layer->touchLock);
    watched->release();
}

TEST_F(BackupTest, TwoOverlappingRevivesStrikeTheGroupOnce) {
    makeBoard();
    std::vector<Bullet*> victims = {addBall(4, Vec2(100, 900)), addBall(4, Vec2(300, 900))};
    Bullet* other = addBall(6, Vec2(550, 900));
    layer->revive();
    frames(60);
    layer->revive();  // the same group again: it is still idle
    frames(300);
    for (Bullet* v : victims) EXPECT_FALSE(onBoard(v));
    EXPECT_TRUE(onBoard(other));
    EXPECT_EQ(other->state, BALL_IDLE);
    EXPECT_EQ(layer->getChildByTag(TAG_HAMMER), nullptr);
    EXPECT_EQ(layer->getChildByTag(999), nullptr);
    EXPECT_EQ(layer->getChildByTag(998), nullptr);
    EXPECT_EQ(layer->playStatus, PLAY_READY);
}

TEST_F(BackupTest, HammerVictimsRemovedByARisingTargetAreSkipped) {
    makeBoard();
    layer->levelAimIndex = 3;
    Bullet* a = addBall(1, Vec2(100, 900));
    Bullet* b = addBall(1, Vec2(300, 900));
    Bullet* c = addBall(3, Vec2(500, 900));
    std::vector<bool> answers;
    layer->onHammer(Vec2(50, 50), [&](bool ok) { answers.push_back(ok); });
    a->retain();
    b->retain();
    frames(10);
    layer->postMerge(9, nullptr);  // a merge marked before the freeze raised the target
    frame();                       // the 2s fall below the new lowest index and leave
    EXPECT_FALSE(onBoard(a));
    EXPECT_FALSE(onBoard(b));
    frames(150);
    EXPECT_EQ(answers, std::vector<bool>{false});  // it struck nothing, so it costs nothing
    EXPECT_EQ(a->state, BALL_IDLE);                // left alone after leaving
    EXPECT_EQ(b->state, BALL_IDLE);
    EXPECT_EQ(layer->getChildByTag(999), nullptr);  // no bolt was drawn to them
    EXPECT_TRUE(onBoard(c));
    EXPECT_EQ(layer->playStatus, PLAY_READY);
    a->release();
    b->release();
}

TEST_F(BackupTest, TheFirstRoundIsReportedWhenTheBoardIsMade) {
    UserData* data = UserData::getInstance();
    data->addRound(-data->getRound());
    if (data->getRound() != 0) GTEST_SKIP() << "rounds cannot go back to 0 here";
    makeBoard();
    EXPECT_EQ(countEvents("round_start_all_over_day", "default,default"), 1);
    events.clear();
    data->addRound(1);
    GameLayer::create();
    EXPECT_TRUE(events.empty());
}

}  // namespace

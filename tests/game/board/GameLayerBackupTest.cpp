// The saved game in progress: the exact backup text, restoring it, skipping bad records, and
// the victims of a hammer or revive that leave the board before the strike ends.
#include "tests/game/board/BoardFixture.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "game/app/Global.h"
#include "game/board/BackupFormat.h"
#include "game/board/BoardPace.h"
#include "game/data/LevelRules.h"
#include "game/data/Tools.h"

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
    Bullet* leaving = addBall(4, Vec2(100, 500));
    leaving->state = BALL_VANISHING;  // on its way out: not saved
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

// Every ball is saved as the ball it settles at: merges under way as their result, a released
// shot still sliding to the launch line as that shot; balls on their way out are not saved.
TEST_F(BackupTest, BallsInEveryStateAreSavedAsWhatTheyWillBecome) {
    makeBoard();
    const struct {
        BallState state;
        int index;
        int saved;  // 0: no record
    } rows[] = {
        {BALL_IDLE, 3, 3},     {BALL_MERGING, 5, 6},   {BALL_MERGING, MAX_BALL_INDEX, 0},
        {BALL_CONSUMED, 6, 0}, {BALL_VANISHING, 7, 0}, {BALL_DEAD, 8, 0},
    };
    std::string expected;
    for (const auto& row : rows) {
        Bullet* ball = addBall(row.index, Vec2(100.0f + 60 * row.index, 700));
        ball->state = row.state;
        std::string record;
        if (row.saved > 0)
            appendBackupRecord(record,
                               {row.saved, ball->getPositionX(), ball->getPositionY(), 0.0f, 0.0f});
        expected = record + expected;  // newest body first
    }
    layer->backupGameData(false);
    EXPECT_EQ(UserData::getInstance()->getBackup(), expected);

    // A merge growing into 7: saved as the 7 before and after its grow step.
    TearDown();
    SetUp();
    makeBoard();
    Bullet* survivor = addBall(6, Vec2(200, 800));
    Bullet* absorbed = addBall(6, Vec2(260, 800));
    survivor->state = BALL_MERGING;
    absorbed->state = BALL_CONSUMED;
    for (int frame = 0; frame < 30 && survivor->state != BALL_IDLE; ++frame) {
        layer->backupGameData(false);
        const std::vector<std::string> records =
            Tools::split(UserData::getInstance()->getBackup(), ",");
        ASSERT_EQ(records.size(), 1u) << UserData::getInstance()->getBackup();
        EXPECT_EQ(records[0].substr(0, 2), "7_") << "frame " << frame << " " << records[0];
        this->frame();
    }
    EXPECT_EQ(survivor->state, BALL_IDLE);
    EXPECT_EQ(survivor->index, 7);

    // A released shot sliding to the launch line: saved where it will be shot from, flying up.
    Bullet* shot = waiting();
    ASSERT_NE(shot, nullptr);
    const int index = shot->index;
    touch(engine::TouchPhase::BEGAN, shot->getPositionX(), 300);
    touch(engine::TouchPhase::ENDED, 500, 300);
    frames(3);  // part of the way
    ASSERT_EQ(waiting(), shot);
    layer->backupGameData(false);
    std::string flying;
    appendBackupRecord(flying,
                       {index, layer->launchPos.x, layer->launchPos.y, SHOT_SPEED, SHOT_SPIN});
    EXPECT_EQ(Tools::split(UserData::getInstance()->getBackup(), ",")[0] + ",", flying);
    EXPECT_NE(shot->getPositionX(), layer->launchPos.x);  // not there yet
}

// The face values add up through merges (two 2^n make one 2^(n+1)), so a backup taken at any
// frame of a run of shots must hold the face value of every ball shot so far, whatever is
// sliding, merging or growing at that moment.
TEST_F(BackupTest, ABackupAtAnyFrameOfARunHoldsTheValueOfEveryShot) {
    makeBoard();
    long long shotValue = 0;
    int framesChecked = 0, framesWithMovesUnderWay = 0;
    auto check = [&] {
        layer->backupGameData(false);
        long long saved = 0;
        for (const std::string& piece : Tools::split(UserData::getInstance()->getBackup(), ","))
            saved += 1LL << std::stoi(Tools::split(piece, "_")[0]);
        EXPECT_EQ(saved, shotValue)
            << "frame " << framesChecked << ": " << UserData::getInstance()->getBackup();
        bool underWay = waiting() && waiting()->getNumberOfRunningActions() > 0;
        for (Bullet* ball : layer->boardBalls()) underWay |= ball->state != BALL_IDLE;
        framesWithMovesUnderWay += underWay;
        ++framesChecked;
    };
    for (int shot = 0; shot < 10; ++shot) {
        Bullet* next = waiting();
        ASSERT_NE(next, nullptr);
        shotValue += 1LL << next->index;
        const float x = shot % 2 ? 330.0f : 390.0f;  // one pile, so that equal balls meet
        touch(engine::TouchPhase::BEGAN, next->getPositionX(), 300);
        touch(engine::TouchPhase::ENDED, x, 300);
        for (int f = 0; f < 14; ++f) {  // the slide takes 12 frames: one shot at a time
            check();
            frame();
        }
    }
    for (int f = 0; f < 120; ++f) {
        check();
        frame();
    }
    EXPECT_EQ(layer->levelAim, 9);  // no target was reached: every ball is still in play
    EXPECT_GT(framesWithMovesUnderWay, 20);
}

// A saved board of far more balls than a board can hold: the first ones the board can hold come
// back, the rest are skipped with one line, and malformed records do not count.
TEST_F(BackupTest, NoMoreBallsComeBackThanTheBoardCanHold) {
    const int most = maxBallsOnBoard(kWidth, kHeight, 90);
    ASSERT_GT(most, 100);
    ASSERT_LT(most, 200);
    const struct {
        int malformed;  // records before the good ones
        int good;
        int restored;
    } rows[] = {
        {0, 10000, most}, {0, most, most}, {0, most + 1, most}, {50, 10000, most}, {0, 3, 3}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.malformed) + " + " + std::to_string(row.good));
        TearDown();
        SetUp();
        std::string backup;
        for (int i = 0; i < row.malformed; ++i) backup += "3_1_2,";
        for (int i = 0; i < row.good; ++i)
            appendBackupRecord(backup, {2 + i % 5, 100.0f + i % 500, 500.0f, 0.0f, 0.0f});
        testing::internal::CaptureStderr();
        boardWithBackup(backup);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(static_cast<int>(layer->boardBalls().size()), row.restored);
        const int skipped = row.good - row.restored;
        const std::string line = "board: UserData_backup holds " + std::to_string(skipped) +
                                 " more records after " + std::to_string(most) + " balls";
        EXPECT_EQ(log.find(line) != std::string::npos, skipped > 0) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), row.malformed + (skipped > 0)) << log;
        // The first records are the ones kept: the newest bodies of the saved board.
        if (row.restored > 0) {
            EXPECT_EQ(layer->boardBalls().back()->index, 2);
            EXPECT_EQ(layer->boardBalls().back()->getPositionX(), 100.0f);
        }
        frames(2);  // and the board plays on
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

// A remote difficulty shift far outside what the game can use: every ball shot is still a
// ball index, and the board saved with them comes back whole at the next start.
TEST_F(BackupTest, ARemoteShiftOutsideItsRangeKeepsEveryShotABallIndexAndTheBoardComesBack) {
    for (const char* document : {R"({"hard": -100})", R"({"hard": -2147483648})",
                                 R"({"hard": 2147483647})", R"({"begin_stage": -5,
                                 "end_stage": 2147483647, "hard": -81})"}) {
        SCOPED_TRACE(document);
        TearDown();
        SetUp();
        testing::internal::CaptureStderr();
        Utils::read(std::string(document), SDKConfig::getInstance()->dynamicDiff);
        testing::internal::GetCapturedStderr();
        const DynamicDiff remote = SDKConfig::getInstance()->dynamicDiff;
        makeBoard();
        for (int shot = 0; shot < 6; ++shot) {
            Bullet* next = waiting();
            ASSERT_NE(next, nullptr);
            EXPECT_GE(next->index, 1);
            EXPECT_LE(next->index, MAX_BALL_INDEX);
            const float x = 120.0f + 95.0f * shot;
            touch(engine::TouchPhase::BEGAN, next->getPositionX(), 300);
            touch(engine::TouchPhase::MOVED, x, 300);
            touch(engine::TouchPhase::ENDED, x, 300);
            frames(40);
        }
        frames(60);
        std::vector<int> saved;
        for (Bullet* ball : layer->boardBalls())
            if (ball->state == BALL_IDLE) saved.push_back(ball->index);
        ASSERT_FALSE(saved.empty());
        for (int index : saved) EXPECT_LE(index, MAX_BALL_INDEX);
        layer->backupGameData(true);
        const std::string backup = UserData::getInstance()->getBackup();

        TearDown();
        SetUp();
        SDKConfig::getInstance()->dynamicDiff = remote;
        testing::internal::CaptureStderr();
        boardWithBackup(backup);
        const std::string log = testing::internal::GetCapturedStderr();
        std::vector<int> restored;
        for (Bullet* ball : layer->boardBalls()) restored.push_back(ball->index);
        std::sort(saved.begin(), saved.end());
        std::sort(restored.begin(), restored.end());
        EXPECT_EQ(restored, saved) << backup;
        EXPECT_EQ(log.find("skipped"), std::string::npos) << log;
    }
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

// Sequences that used to go wrong in the game, each played on the real scene and board: a pile
// on the guide line that never ended the round, rewards lost or paid twice around a trip to the
// background or a killed app, a lost second coin award, a bought wild ball thrown away, windows
// over a running hammer, an empty target-up window that never closed, late ad callbacks into a
// gone scene, and a silent first merge voice.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <box2d/box2d.h>

#include "SceneFixture.h"
#include "game/board/BoardPhysics.h"
#include "engine/director/Application.h"
#include "engine/storage/UserDefault.h"
#include "game/app/AppDelegate.h"

extern char** environ;

using namespace scenetest;

class MendsTest : public SceneTest {};

// Several balls on the guide line, reported farthest first or not: the count runs once a cast
// and the round ends 60 reports after the pile reached the line.
TEST_F(MendsTest, APileOnTheGuideLineEndsTheRound) {
    startGame();
    const float x = board()->launchPos.x;
    // Touching balls from the top wall down to the launch line, no two equal ones in a row,
    // put in from the bottom up, so the world's tree reports a farther one before the nearest.
    std::vector<std::pair<int, float>> column;
    float edge = board()->getContentSize().height;
    for (int index = 1; edge > board()->launchPos.y; index = index % 4 + 1) {
        const float d = ballDiameter(index, 1, board()->baseDiameter);
        column.emplace_back(index, edge - d * 0.5f);
        edge -= d;
    }
    for (auto it = column.rbegin(); it != column.rend(); ++it) {
        // Held in place (a column of free balls topples): every one stays on the ray.
        Bullet* ball = addBall(it->first, engine::Vec2(x, it->second));
        for (b2Body* body = board()->world->GetBodyList(); body; body = body->GetNext())
            if (ballOfBody<Bullet>(body) == ball) body->SetType(b2_staticBody);
    }
    int frameCount = 0;
    while (board()->playStatus == PLAY_READY && frameCount < 200) {
        frame();
        ++frameCount;
    }
    EXPECT_EQ(frameCount, 60);  // one count a frame: 60 blocked frames in a row
    ASSERT_TRUE(runUntil([&] { return shownWindow() == "gameover"; }, 5));
}

TEST_F(MendsTest, AnAwardInFlightIsPaidOnceAcrossTheBackground) {
    resetPlayer(300);
    startGame();
    AppDelegate app;
    scene->addWindowStack(WINDOW_ADD_GOLD, false, 400);
    frame();
    seconds(1.0f);  // coins in the air
    app.applicationDidEnterBackground();
    EXPECT_EQ(UserData::getInstance()->getGold(), 700);  // credited before the app can die
    app.applicationWillEnterForeground();
    EXPECT_EQ(goldShown(), "300");  // the window still shows and counts up
    seconds(1.0f);
    EXPECT_EQ(UserData::getInstance()->getGold(), 700);  // the twelfth coin pays nothing again
    seconds(1.2f);
    EXPECT_EQ(goldShown(), "700");
    EXPECT_EQ(topWindow(), nullptr);
}

TEST_F(MendsTest, AwardsWaitingOnTheStackArePaidOnceAcrossTheBackground) {
    resetPlayer(0);
    startGame();
    scene->addWindowStack(WINDOW_SETTING, false, 0);
    frame();
    scene->addWindowStack(WINDOW_ADD_GOLD, false, 400);  // a video watched meanwhile
    scene->addWindowStack(WINDOW_ADD_GOLD, false, 1000);  // and another: one award of 1400
    ASSERT_EQ(scene->windowStack.size(), 1u);
    scene->backupGameData();
    EXPECT_EQ(UserData::getInstance()->getGold(), 1400);
    scene->addWindowStack(WINDOW_ADD_GOLD, false, 200);  // after the trip: still owed
    clickWindow("n30");
    ASSERT_TRUE(runUntil([&] { return shownWindow() == ""; }));
    seconds(3.5f);
    EXPECT_EQ(UserData::getInstance()->getGold(), 1600);
    EXPECT_EQ(goldShown(), "1600");
}

// A level passed whose window was not built when the app was killed: the next process shows
// it. Each phase runs in a process of its own on one data folder.
class LevelPassPhase : public SceneTest {
  protected:
    bool keepsPlayerData() const override { return true; }
};

TEST_F(LevelPassPhase, DISABLED_Run) {
    const char* phase = std::getenv("ZV_LEVEL_PASS_PHASE");
    ASSERT_NE(phase, nullptr);
    if (std::strcmp(phase, "kill") == 0) {
        resetPlayer(0);
        UserData::getInstance()->addLevelProgress(100, true);
        startGame();  // the first frame's level check passes the level
        ASSERT_EQ(UserData::getInstance()->getLevelPassesOwed(), 1);
        std::_Exit(0);  // killed: no background, no window
    }
    startGame();
    ASSERT_TRUE(runUntil([&] { return shownWindow() == "levelup"; }, 5));
    EXPECT_EQ(windowText("n2"), "2");
    EXPECT_EQ(UserData::getInstance()->getLevelId(), 2);
    EXPECT_EQ(UserData::getInstance()->getLevelPassesOwed(), 0);
    clickWindow("n3");
    seconds(3);
    EXPECT_EQ(shownWindow(), "-");  // one window for the one pass
}

TEST_F(MendsTest, ALevelPassOwedWhenTheAppWasKilledShowsAtTheNextStart) {
    testing_support::TempFolder temp;
    const std::string folder = temp.path();
    for (const char* phase : {"kill", "restart"}) {
        std::vector<std::string> env = {"ZORVANE_DATA_DIR=" + folder,
                                        std::string("ZV_LEVEL_PASS_PHASE=") + phase,
                                        "ASAN_OPTIONS=detect_leaks=0"};
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "ZORVANE_DATA_DIR=", 17) && std::strncmp(*e, "ZV_LEVEL", 8) &&
                std::strncmp(*e, "ASAN_OPTIONS=", 13))
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe";
        std::string filter = "--gtest_filter=LevelPassPhase.DISABLED_Run";
        std::string disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << phase;
        EXPECT_EQ(WEXITSTATUS(status), 0) << phase;
    }
}

TEST_F(MendsTest, TheBoughtWildBallOutlivesNewRoundsReplacementsAndRestarts) {
    resetPlayer(100);
    startGame();
    clickHud("n15");
    ASSERT_TRUE(board()->isWaitbulletMagnum());
    EXPECT_EQ(UserData::getInstance()->getGold(), 0);
    board()->reset(true);  // a give-up or the restart button
    EXPECT_TRUE(board()->isWaitbulletMagnum());
    board()->minIndex = 5;  // a target-up replaces a waiting ball below the lowest index
    board()->removeChildByTag(TAG_WAITING_BALL, true);
    board()->createBullet();
    EXPECT_TRUE(board()->isWaitbulletMagnum());
    // The app killed and started again: the scene and the board come from player data.
    restartDirector();
    startGame();
    EXPECT_TRUE(board()->isWaitbulletMagnum());
    EXPECT_EQ(UserData::getInstance()->getGold(), 0);
    // Shot, it is gone; the next waiting ball is plain.
    auto* glView = engine::Director::getInstance()->getOpenGLView();
    const engine::Vec2 at = board()->convertToWorldSpace(board()->launchPos);
    glView->handleTouch(engine::TouchPhase::BEGAN, 3, engine::Vec2(at.x, 1280 - at.y));
    glView->handleTouch(engine::TouchPhase::MOVED, 3, engine::Vec2(at.x + 40, 1280 - at.y));
    glView->handleTouch(engine::TouchPhase::ENDED, 3, engine::Vec2(at.x + 40, 1280 - at.y));
    seconds(0.5f);
    EXPECT_FALSE(board()->isWaitbulletMagnum());
    EXPECT_FALSE(UserData::getInstance()->isWildBallWaiting());
}

TEST_F(MendsTest, NoWindowOpensOverARunningHammer) {
    startGame();
    addBall(3, engine::Vec2(200, 800));
    addBall(3, engine::Vec2(500, 800));
    frame();
    clickHud("n17");
    ASSERT_EQ(board()->playStatus, PLAY_BUSY);
    scene->balloon->getChild("n1")->performClick();
    int framesBusy = 0;
    while (board()->playStatus == PLAY_BUSY && framesBusy < 400) {
        EXPECT_EQ(topWindow(), nullptr);
        frame();
        ++framesBusy;
    }
    EXPECT_GT(framesBusy, 120);  // the hammer's 2.2 s ran through
    frame();
    EXPECT_EQ(shownWindow(), "free_coins");
    EXPECT_EQ(UserData::getInstance()->getGold(), 1000 - 250);  // paid once
}

TEST_F(MendsTest, ATargetUpWithNothingToAnimateClosesAndReleasesTheBoard) {
    startGame();
    scene->addWindowStack(WINDOW_TARGET_UP, false, 0);  // no ball is tagged as the target
    frame();
    EXPECT_FALSE(scene->targetUpPending);
    ASSERT_TRUE(runUntilNoWindow(60));
    EXPECT_EQ(board()->playStatus, PLAY_READY);
}

TEST_F(MendsTest, TheSceneEmptiesTheAdSlotsWhenItGoes) {
    startGame();
    EXPECT_TRUE(static_cast<bool>(GameSDK::onRewardAdResultCallback));
    EXPECT_TRUE(static_cast<bool>(GameSDK::onAdClosedCallback));
    engine::Director::getInstance()->reset();
    EXPECT_FALSE(static_cast<bool>(GameSDK::onRewardAdResultCallback));
    EXPECT_FALSE(static_cast<bool>(GameSDK::onAdClosedCallback));
}

TEST_F(MendsTest, TheFirstMergeVoicePlaysAtOnce) {
    startGame();
    board()->comboCount = 3;
    board()->playMergeSound();  // engine time below 2 s
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), "ui://Package1/sfx_voice1");
    sounds.clear();
    board()->playMergeSound();  // within 2 s of the last: silent
    EXPECT_TRUE(sounds.empty());
}

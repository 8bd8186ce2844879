// Levels and targets in the running game: the progress bar and the level check, the
// level-passed window (its text, event and three buttons, with and without the video switch),
// the target display, the target-up window and the rating window at target 12.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "game/board/Bullet.h"
#include "ui/objects/ProgressBar.h"

using namespace scenetest;

class LevelsTest : public SceneTest {
  protected:
    float bar() const { return scene->mainView->getChild("n3")->asProgress()->getValue(); }
};

TEST_F(LevelsTest, AFullBarDropsAtOnceAndRequestsItsWindowHalfASecondLater) {
    UserData::getInstance()->addLevelProgress(99.5f, true);
    startGame();
    scene->updateLevelProgress(1.0f);
    EXPECT_FLOAT_EQ(bar(), 100.5f);
    scene->checkLevelProgress();
    EXPECT_FLOAT_EQ(bar(), 0.5f);
    EXPECT_FLOAT_EQ(UserData::getInstance()->getLevelProgress(), 0.5f);
    EXPECT_EQ(UserData::getInstance()->getLevelPassesOwed(), 1);
    frames(29);
    EXPECT_EQ(topWindow(), nullptr);
    ASSERT_TRUE(runUntil([&] { return topWindow() != nullptr; }, 3));
    EXPECT_EQ(shownWindow(), "levelup");
    EXPECT_EQ(UserData::getInstance()->getLevelPassesOwed(), 0);
}

TEST_F(LevelsTest, TwoHundredAndFiftyPassesOneLevelPerCheck) {
    UserData::getInstance()->addLevelProgress(250, true);
    startGame();  // the board checks on every frame without a merge
    EXPECT_FLOAT_EQ(UserData::getInstance()->getLevelProgress(), 150.0f);
    EXPECT_EQ(UserData::getInstance()->getLevelPassesOwed(), 1);
    frame();
    EXPECT_FLOAT_EQ(UserData::getInstance()->getLevelProgress(), 50.0f);
    EXPECT_EQ(UserData::getInstance()->getLevelPassesOwed(), 2);
    // Two windows, one after the other, each raising the level by one.
    ASSERT_TRUE(runUntil([&] { return shownWindow() == "levelup"; }));
    EXPECT_EQ(windowText("n2"), "2");
    frames(5);  // the second pass's request lands under the open window
    EXPECT_EQ(stackTypes(), std::vector<int>{WINDOW_PASSED_LEVEL});
    clickWindow("n9");
    ASSERT_TRUE(runUntil([&] { return shownWindow() == ""; })) << shownWindow();  // the award
    ASSERT_TRUE(runUntil([&] { return shownWindow() == "levelup"; }, 400));
    EXPECT_EQ(windowText("n2"), "3");
    EXPECT_EQ(UserData::getInstance()->getLevelId(), 3);
    EXPECT_EQ(UserData::getInstance()->getLevelPassesOwed(), 0);
    EXPECT_EQ(hudText("n7"), "3");
}

TEST_F(LevelsTest, TheLevelPassedWindowShowsTheNextLevelAndReportsThePassedOne) {
    UserData::getInstance()->setLevelId(7);
    startGame();
    scene->addWindowStack(WINDOW_PASSED_LEVEL, false, 0);
    frame();
    EXPECT_EQ(windowText("n2"), "8");
    EXPECT_EQ(events.back(), (Event{"level", "level_7"}));
    EXPECT_EQ(UserData::getInstance()->getLevelId(), 8);
    EXPECT_EQ(hudText("n7"), "8");
}

// Without an ad (no platform here) every button pays 100 through a coin award; with the video
// switch off the video button is not offered.
TEST_F(LevelsTest, EveryButtonOfTheLevelPassedWindowPaysWhenNoAdIsThere) {
    const struct {
        const char* button;
        bool levelUpVideo;
    } cases[] = {{"n3", true}, {"n9", true}, {"n10", true}, {"n3", false}};
    for (const auto& c : cases) {
        resetPlayer(0);
        SDKConfig::getInstance()->playerType.levelUpVideo = c.levelUpVideo;
        startGame();
        scene->addWindowStack(WINDOW_PASSED_LEVEL, false, 0);
        frame();
        EXPECT_EQ(windowChild("n10")->isVisible(), c.levelUpVideo) << c.button;
        clickWindow(c.button);
        ASSERT_TRUE(runUntil([&] { return shownWindow() == ""; })) << c.button;
        seconds(2.2f);
        EXPECT_EQ(UserData::getInstance()->getGold(), 100) << c.button;
        restartDirector();
    }
}

TEST_F(LevelsTest, TheTargetShowsItsPictureAndLabel) {
    const struct {
        int aim;
        const char* label;
    } cases[] = {{9, "512"}, {12, "4K"}, {13, "8K"}, {24, "16M"}};
    for (const auto& c : cases) {
        UserData::getInstance()->setLevelAim(c.aim);
        startGame();
        EXPECT_EQ(hudText("n21"), c.label);
        engine::Node* holder = scene->mainView->getChild("n11")->getDisplayObject();
        EXPECT_NE(holder->getChildByTag(5), nullptr) << c.aim;
        restartDirector();
    }
}

// A merge that reaches the target opens the empty target-up window; it closes on the first
// frame the board is ready again, and only at target 12 the rating window follows.
TEST_F(LevelsTest, TargetUpClosesWhenTheBoardIsReadyAndBringsTheRatingAtTwelve) {
    for (int aim : {11, 12}) {
        UserData::getInstance()->setLevelAim(aim - 1);
        UserData::getInstance()->setLevelAimIndex(aim - 9);
        startGame();
        Bullet* ball = Bullet::create();
        ball->initWidthIndex(aim, engine::Size(150, 150));
        ball->setPosition(360, 700);
        board()->addChild(ball);
        ball->addPhysics(board()->world, engine::Vec2(360, 700));
        board()->postMerge(aim, ball);  // the board raises the target and tags the ball
        events.clear();
        ASSERT_TRUE(runUntil([&] { return shownWindow() == ""; })) << aim;
        EXPECT_TRUE(scene->targetUpPending);
        EXPECT_NE(board()->playStatus, PLAY_READY);
        ASSERT_TRUE(runUntil([&] { return !scene->targetUpPending; }, 400)) << aim;
        if (aim == 12) {
            ASSERT_TRUE(runUntil([&] { return shownWindow() == "rate_us"; })) << aim;
        } else {
            ASSERT_TRUE(runUntilNoWindow()) << aim;
            frames(5);
            EXPECT_EQ(topWindow(), nullptr) << aim;
        }
        restartDirector();
    }
}

// The app dies while a level-passed window is open: the next start shows the window again for
// the same level (raised once, reported once), and whichever button takes it pays once; after
// that no start shows it again.
TEST_F(LevelsTest, AWindowOpenWhenTheAppDiesShowsAgainUntilAButtonTakesIt) {
    const struct {
        const char* button;
        int coins;
    } cases[] = {{"n3", 100}, {"n9", 100}, {"n10", 100}};  // no ad here: the video pays 100
    for (const auto& c : cases) {
        resetPlayer(1000);
        UserData* data = UserData::getInstance();
        data->setLevelId(5);
        data->addLevelProgress(99.5f, true);
        startGame();
        scene->updateLevelProgress(1.0f);
        ASSERT_TRUE(runUntil([&] { return shownWindow() == "levelup"; })) << c.button;
        EXPECT_EQ(data->getLevelId(), 6) << c.button;
        restartDirector();  // killed: the scene, its tweens and windows are gone
        events.clear();
        startGame();
        ASSERT_TRUE(runUntil([&] { return shownWindow() == "levelup"; }, 5)) << c.button;
        EXPECT_EQ(windowText("n2"), "6") << c.button;
        EXPECT_EQ(hudText("n7"), "6") << c.button;
        EXPECT_EQ(data->getLevelId(), 6) << c.button;
        EXPECT_EQ(countEvent("level"), 0) << c.button;
        clickWindow(c.button);
        clickWindow(c.button);                       // a second tap takes nothing more
        EXPECT_EQ(goldShown(), "1000") << c.button;  // the counter waits for the coins
        seconds(3.5f);
        EXPECT_EQ(data->getGold(), 1000 + c.coins) << c.button;
        EXPECT_EQ(goldShown(), std::to_string(1000 + c.coins)) << c.button;
        restartDirector();
        startGame();
        frames(60);
        EXPECT_EQ(topWindow(), nullptr) << c.button << ": " << shownWindow();
        EXPECT_EQ(data->getLevelId(), 6) << c.button;
        EXPECT_EQ(data->getGold(), 1000 + c.coins) << c.button;
        restartDirector();
    }
}

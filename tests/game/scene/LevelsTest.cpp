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
    const int passed[] = {1, 7, 12};
    for (int level : passed) {
        UserData::getInstance()->setLevelId(level);
        startGame();
        scene->addWindowStack(WINDOW_PASSED_LEVEL, false, 0);
        frame();
        const std::string next = std::to_string(level + 1);
        EXPECT_EQ(windowText("n2"), next);
        // The title names the level completed, in the package's words.
        EXPECT_EQ(windowText("title"), "Level " + std::to_string(level) + " complete!");
        EXPECT_EQ(events.back(), (Event{"level", "level_" + std::to_string(level)}));
        EXPECT_EQ(UserData::getInstance()->getLevelId(), level + 1);
        EXPECT_EQ(hudText("n7"), next);
        restartDirector();
    }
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

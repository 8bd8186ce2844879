// Coins in the running game: the coin award's timing (credit with the twelfth coin at 1.9 s,
// the callback at 2.0 s, the counter's 1 s count, the overlay), the shop's two offers and the
// free-coins window without ads.
#include <gtest/gtest.h>

#include "SceneFixture.h"

using namespace scenetest;

class CoinsTest : public SceneTest {
  protected:
    engine::Node* overlay() const {
        return scene->mainView->getDisplayObject()->getChildByTag(50);
    }
};

TEST_F(CoinsTest, TheAwardCreditsWithTheTwelfthCoinAndClosesItsWindowAfterTwoSeconds) {
    resetPlayer(300);
    startGame();
    scene->addWindowStack(WINDOW_ADD_GOLD, false, 400);
    frame();  // shown: 12 coins start on the overlay
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getChildrenCount(), 12u);
    EXPECT_EQ(board()->playStatus, PLAY_STOPPED);
    frames(112);  // 1.87 s
    EXPECT_EQ(UserData::getInstance()->getGold(), 300);
    EXPECT_EQ(goldShown(), "300");
    EXPECT_NE(overlay(), nullptr);
    frames(4);  // 1.93 s: the last coin landed
    EXPECT_EQ(UserData::getInstance()->getGold(), 700);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(topWindow()->isShowing());
    EXPECT_FALSE(topWindow()->isHiding());
    frames(5);  // 2.02 s: the callback hides the window
    EXPECT_TRUE(topWindow() == nullptr || topWindow()->isHiding());
    const int shown = std::stoi(goldShown());
    EXPECT_GT(shown, 300);
    EXPECT_LT(shown, 700);  // still counting
    seconds(1);
    EXPECT_EQ(goldShown(), "700");
    EXPECT_EQ(topWindow(), nullptr);
    EXPECT_EQ(board()->playStatus, PLAY_READY);
}

TEST_F(CoinsTest, TheShopLeadsToBothFreeCoinsVariants) {
    const struct {
        const char* button;
        bool shopVariant;
        int page;  // no rewarded interstitial here: the pages without a countdown
    } cases[] = {{"n24", true, 2}, {"n27", false, 0}};
    for (const auto& c : cases) {
        startGame();
        scene->addWindowStack(WINDOW_SHOP, false, 0);
        frame();
        ASSERT_NE(windowChild("closeButton"), nullptr);  // the shop's own close control
        clickWindow(c.button);
        EXPECT_TRUE(topWindow()->isHiding());
        EXPECT_EQ(scene->windowStack.back().flag, c.shopVariant);
        events.clear();
        ASSERT_TRUE(runUntil([&] { return shownWindow() == "free_coins"; })) << c.button;
        EXPECT_EQ(events, (std::vector<Event>{{"freecoin_show", "default,default"}}));
        ui::Component* content = topWindow()->getContentPane();
        EXPECT_EQ(content->getController("c1")->getSelectedIndex(), c.page);
        EXPECT_FALSE(scene->isScheduled("freeCoins"));
        events.clear();
        clickWindow("n4");  // no ad anywhere: a toast, nothing paid
        std::vector<std::string> expected;
        if (!c.shopVariant) expected.push_back("balloon_video_click");
        expected.push_back("freecoin_video_click");
        EXPECT_EQ(eventNames(), expected);
        ASSERT_TRUE(runUntilNoWindow());
        frames(5);
        EXPECT_EQ(topWindow(), nullptr);
        restartDirector();
    }
}

TEST_F(CoinsTest, TheShopClosesByItsCloseButton) {
    startGame();
    scene->addWindowStack(WINDOW_SHOP, false, 0);
    frame();
    clickWindow("closeButton");
    ASSERT_TRUE(runUntilNoWindow());
    EXPECT_EQ(board()->playStatus, PLAY_READY);
}

TEST_F(CoinsTest, RewardResultsPayTheirTagsAwardAndFailuresNothing) {
    const struct {
        bool success;
        int tag;
        int award;  // 0: no award pushed
    } cases[] = {{true, REWARD_PASSED_LEVEL, 400}, {true, REWARD_FREE_COINS, 1000},
                 {true, REWARD_SHOP_COINS, 200},   {true, 9, 0},
                 {false, REWARD_PASSED_LEVEL, 0},  {false, REWARD_FREE_COINS, 0},
                 {false, REWARD_SHOP_COINS, 0}};
    startGame();
    board()->setPlayStatus(PLAY_BUSY);  // keep the stack still
    for (const auto& c : cases) {
        scene->windowStack.clear();
        GameSDK::onRewardAdResultCallback(c.success, c.tag);
        if (c.award) {
            ASSERT_EQ(stackTypes(), std::vector<int>{WINDOW_ADD_GOLD});
            EXPECT_EQ(scene->windowStack.back().value, c.award);
        } else {
            EXPECT_TRUE(scene->windowStack.empty()) << c.success << c.tag;
        }
    }
}

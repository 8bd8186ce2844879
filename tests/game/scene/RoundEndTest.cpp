// The end of a round in the running game, without a platform (no ad is ever available): an
// overflowing board, the game-over banner, the revive offer and every way out of it that
// starts no ad; and the revive ads' results and closings fired straight into their slots, in
// every order the platform may deliver them.
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "SceneFixture.h"
#include "engine/platform/FileUtils.h"
#include "ui/package/Package.h"

using namespace scenetest;

class RoundEndTest : public SceneTest {
  protected:
    // Fills the board and plays until the revive offer is up; false when it never came.
    // `readyBetween` tells whether the board was ever ready between the banner and the offer.
    bool reachTheOffer(bool* readyBetween = nullptr) {
        if (!pileUntil("gameover")) return false;
        bool ready = false;
        const bool offered = runUntil(
            [&] {
                ready = ready || board()->playStatus == PLAY_READY;
                return shownWindow() == "revive";
            },
            400);
        if (readyBetween) *readyBetween = ready;
        return offered;
    }
};

TEST_F(RoundEndTest, AnOverflowingPileEndsTheRoundThroughTheBannerToTheOffer) {
    UserData::getInstance()->setLevelId(4);
    startGame();
    bool readyBetween = true;
    ASSERT_TRUE(reachTheOffer(&readyBetween));
    EXPECT_FALSE(readyBetween);  // stopped from the banner to the offer
    EXPECT_EQ(board()->playStatus, PLAY_STOPPED);
    EXPECT_EQ(countEvent("revive_show"), 1);
    EXPECT_EQ(windowText("n3"), "4");
    EXPECT_EQ(windowText("n4"), "512");
    EXPECT_EQ(windowText("n5"), "Best 512");
    ui::Component* offer = topWindow()->getContentPane();
    EXPECT_EQ(offer->getController("c1")->getSelectedIndex(), 0);  // no interstitial
    EXPECT_FALSE(scene->isScheduled("GameEnd"));
}

// Every way out that starts no ad starts exactly one new round and leaves the board ready.
TEST_F(RoundEndTest, GivingUpOrNoAdStartsOneNewRound) {
    const struct {
        const char* button;
        std::vector<std::string> events;
    } cases[] = {
        {"n11",
         {"giveup_click", "round_end_all_over_day", "round_up", "round_start_all_over_day",
          "round_up"}},
        {"n1",
         {"giveup_click", "round_end_all_over_day", "round_up", "round_start_all_over_day",
          "round_up"}},
        {"n10", {"revive_click", "round_up", "round_start_all_over_day", "round_up"}},
    };
    for (const auto& c : cases) {
        startGame();
        ASSERT_TRUE(reachTheOffer()) << c.button;
        const int rounds = UserData::getInstance()->getRound();
        events.clear();
        clickWindow(c.button);
        clickWindow(c.button);  // a second tap while it closes changes nothing
        ASSERT_TRUE(runUntilNoWindow()) << c.button;
        frames(30);
        EXPECT_EQ(eventNames(), c.events) << c.button;
        EXPECT_EQ(UserData::getInstance()->getRound(), rounds + 1) << c.button;
        EXPECT_EQ(board()->playStatus, PLAY_READY) << c.button;
        EXPECT_EQ(topWindow(), nullptr) << c.button;
        EXPECT_TRUE(board()->boardBalls().size() < 3u) << c.button;  // the pile is going
        restartDirector();
    }
}

// The platform's notices for one revive ad, in each order. A revive shows as the board's
// hammer coming up; a new round as one more round counted.
TEST_F(RoundEndTest, EachReviveAdHasOneOutcomeWhateverTheOrderOfItsNotices) {
    enum Notice { OK, FAIL, CLOSE };
    const struct {
        const char* name;
        bool interstitial;
        std::vector<Notice> notices;
        bool revived;
        bool newRound;
    } cases[] = {
        {"video success", false, {OK, CLOSE}, true, false},
        {"video failure", false, {FAIL, CLOSE}, true, false},
        {"video closed first", false, {CLOSE, OK}, true, false},
        {"video closed, no result", false, {CLOSE}, true, false},
        {"interstitial success", true, {OK, CLOSE}, true, false},
        {"interstitial closed first", true, {CLOSE, OK}, true, false},
        {"interstitial failure", true, {FAIL, CLOSE}, false, true},
        {"interstitial closed, then failure", true, {CLOSE, FAIL}, false, true},
        {"interstitial closed, no result", true, {CLOSE}, false, true},
        {"interstitial failure, never closed", true, {FAIL}, false, true},
    };
    for (const auto& c : cases) {
        startGame();
        addBall(5, engine::Vec2(200, 800));
        addBall(5, engine::Vec2(500, 800));
        frame();
        board()->setPlayStatus(PLAY_BUSY);  // as the offer's exit leaves it
        scene->reviveAdOutstanding = true;
        scene->restartPending = c.interstitial;
        const int rounds = UserData::getInstance()->getRound();
        bool revived = false;
        for (Notice n : c.notices) {
            if (n == CLOSE)
                GameSDK::onAdClosedCallback(2, "reward");
            else
                GameSDK::onRewardAdResultCallback(n == OK, REWARD_REVIVE);
            frames(20);  // well inside the grace
            revived = revived || board()->getChildByTag(TAG_HAMMER) != nullptr;
        }
        for (int i = 0; i < 240; ++i, frame())
            revived = revived || board()->getChildByTag(TAG_HAMMER) != nullptr;
        EXPECT_EQ(revived, c.revived) << c.name;
        EXPECT_EQ(UserData::getInstance()->getRound(), rounds + (c.newRound ? 1 : 0)) << c.name;
        EXPECT_FALSE(scene->reviveAdOutstanding) << c.name;
        EXPECT_FALSE(scene->restartPending) << c.name;
        seconds(3);
        EXPECT_EQ(board()->playStatus, PLAY_READY) << c.name;
        // A late second result does nothing.
        GameSDK::onRewardAdResultCallback(true, REWARD_REVIVE);
        frames(5);
        EXPECT_EQ(board()->getChildByTag(TAG_HAMMER), nullptr) << c.name;
        restartDirector();
    }
}

// With a restart pending and no revive ad outstanding (any ad after a failed interstitial
// result), the closing starts the new round at once.
TEST_F(RoundEndTest, TheClosingResetsWhenARestartIsPending) {
    startGame();
    const int rounds = UserData::getInstance()->getRound();
    GameSDK::onAdClosedCallback(1, "");
    EXPECT_EQ(UserData::getInstance()->getRound(), rounds);
    scene->restartPending = true;
    GameSDK::onAdClosedCallback(1, "");
    EXPECT_FALSE(scene->restartPending);
    EXPECT_EQ(UserData::getInstance()->getRound(), rounds + 1);
}

// A package whose game-over banner has no "t0": the banner has nothing to wait for, closes at
// once and the revive offer follows, instead of a banner that stays and a board stopped for
// ever.
TEST_F(RoundEndTest, ABannerWithoutItsTransitionStillLeadsToTheOffer) {
    const std::string file = "ui/Package1.json";
    rapidjson::Document package;
    package.Parse(engine::FileUtils::getInstance()->getStringFromFile(file).c_str());
    ASSERT_TRUE(package.IsObject());
    ASSERT_TRUE(package["components"]["gameover"].RemoveMember("transitions"));
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    package.Accept(writer);
    ui::Package::removePackage("Package1");
    ASSERT_NE(ui::Package::addPackageFromText(text.GetString(), file), nullptr);

    startGame();
    scene->onGameEnd();
    ASSERT_TRUE(runUntil([&] { return shownWindow() == "gameover"; }, 5));
    EXPECT_EQ(topWindow()->getContentPane()->getTransition("t0"), nullptr);
    EXPECT_TRUE(runUntil([&] { return shownWindow() == "revive"; }, 60));
    EXPECT_EQ(board()->playStatus, PLAY_STOPPED);
    clickWindow("n11");
    EXPECT_TRUE(runUntilNoWindow(60));
    EXPECT_EQ(board()->playStatus, PLAY_READY);

    engine::Director::getInstance()->reset();
    ui::Package::removePackage("Package1");  // the next user loads the real one again
}

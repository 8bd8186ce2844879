// The game's ad flows end to end through the Java stand-in: every rewarded ad the game shows
// (level passed, free coins in both variants, the revive by interstitial and by video) with
// ads available, unavailable and failing, the results coming back from a Java thread through
// the bridge; the remote documents reaching the board and the balloon; vibration, rating and
// quit reaching the platform.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "JvmEnvironment.h"
#include "engine/base/FunctionQueue.h"
#include "engine/director/Application.h"
#include "game/app/AppDelegate.h"
#include "tests/game/scene/SceneFixture.h"

using namespace scenetest;

namespace {

bool contains(const std::string& calls, const std::string& call) {
    return calls.find(call) != std::string::npos;
}

}  // namespace

class SceneAdsJvmTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        ads(true, true, true, true);
        jvmtest::takeCalls();
    }
    void TearDown() override {
        for (const char* key :
             {"zorvane.ads.video.available", "zorvane.ads.video.success",
              "zorvane.ads.interstitial.available", "zorvane.ads.interstitial.success",
              "zorvane.remote.file.player_type", "zorvane.remote.file.user_division"})
            jvmtest::clearProperty(key);
        SceneTest::TearDown();
    }
    void ads(bool video, bool videoWorks, bool interstitial, bool interstitialWorks) {
        jvmtest::setProperty("zorvane.ads.video.available", video ? "true" : "false");
        jvmtest::setProperty("zorvane.ads.video.success", videoWorks ? "true" : "false");
        jvmtest::setProperty("zorvane.ads.interstitial.available", interstitial ? "true" : "false");
        jvmtest::setProperty("zorvane.ads.interstitial.success",
                             interstitialWorks ? "true" : "false");
    }
    // Frames (the game thread's queue is drained in each) for `s` seconds of game time.
    void play(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            frame();
            if (i % 6 == 0) jvmtest::drainUntil([] { return true; });  // let Java threads run
        }
    }
    // play(s), then frames on until `done` holds, for at most 10 s of real time: the stand-in's
    // ads answer from a Java thread after a real delay, and on a loaded machine the frames of
    // play(s) can be over before that thread has run.
    template <typename F>
    void playUntil(float s, F done) {
        play(s);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            frame();
            jvmtest::drainUntil([] { return true; });
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool reachTheOffer() {
        return pileUntil("revive", [] {});
    }
};

TEST_F(SceneAdsJvmTest, TheLevelPassedVideoPaysFourHundredAndWithoutAnAdOneHundred) {
    const struct {
        bool video, works;
        int gold;
        const char* call;
    } cases[] = {{true, true, 400, "showRewardAd(\"reward\", 0)"},
                 {true, false, 0, "toast(\"Video uncompleted\")"},
                 {false, true, 100, "toast(\"No ad now, try later.\")"}};
    for (const auto& c : cases) {
        resetPlayer(0);
        ads(c.video, c.works, false, false);
        startGame();
        scene->addWindowStack(WINDOW_PASSED_LEVEL, false, 0);
        frame();
        jvmtest::takeCalls();
        clickWindow("n10");
        playUntil(4, [&] { return UserData::getInstance()->getGold() == c.gold; });
        EXPECT_EQ(UserData::getInstance()->getGold(), c.gold) << c.call;
        EXPECT_TRUE(contains(jvmtest::takeCalls(), c.call)) << c.call;
        engine::Director::getInstance()->reset();
    }
}

TEST_F(SceneAdsJvmTest, FreeCoinsPayByInterstitialOrVideoInBothVariants) {
    const struct {
        bool shopVariant;
        bool interstitial;
        bool countdownRuns;  // false: the player taps "n4"
        int page;
        const char* call;
        int gold;
    } cases[] = {
        {false, true, true, 1, "showRewardVideo(\"reward\", 2)", 1000},
        {true, true, false, 3, "showRewardVideo(\"reward\", 3)", 200},
        {false, false, false, 0, "showRewardAd(\"reward\", 2)", 1000},
        {true, false, false, 2, "showRewardAd(\"reward\", 3)", 200},
    };
    for (const auto& c : cases) {
        resetPlayer(0);
        ads(true, true, c.interstitial, true);
        startGame();
        scene->addWindowStack(WINDOW_FREE_COINS, c.shopVariant, 0);
        frame();
        ui::Component* content = topWindow()->getContentPane();
        EXPECT_EQ(content->getController("c1")->getSelectedIndex(), c.page) << c.call;
        jvmtest::takeCalls();
        events.clear();
        if (c.countdownRuns) {
            // 4.x, 3.x, ... shown truncated on each tick, then the ad by itself.
            std::vector<std::string> shown;
            for (int i = 0; i < 6 * 60 && topWindow() && !topWindow()->isHiding(); ++i) {
                const std::string t = windowText("n15");
                if (shown.empty() || shown.back() != t) shown.push_back(t);
                frame();
            }
            EXPECT_EQ(shown, (std::vector<std::string>{shown.front(), "4", "3", "2", "1"}));
            EXPECT_EQ(windowText("n15"), "0");  // the last tick, as the window closes
        } else {
            clickWindow("n4");
        }
        playUntil(4, [&] { return UserData::getInstance()->getGold() == c.gold; });
        EXPECT_EQ(UserData::getInstance()->getGold(), c.gold) << c.call;
        EXPECT_TRUE(contains(jvmtest::takeCalls(), c.call)) << c.call;
        std::vector<std::string> clicks;
        for (const auto& e : events)
            if (e.first.find("video_click") != std::string::npos) clicks.push_back(e.first);
        std::vector<std::string> expected;
        if (!c.shopVariant) expected.push_back("balloon_video_click");
        expected.push_back("freecoin_video_click");
        EXPECT_EQ(clicks, expected) << c.call;
        engine::Director::getInstance()->reset();
    }
}

// The revive offer through the stand-in, for each kind of ad and its outcome.
TEST_F(SceneAdsJvmTest, TheReviveOfferRevivesOrStartsANewRoundOnceForEveryAd) {
    const struct {
        const char* name;
        bool video, videoWorks, interstitial, interstitialWorks;
        const char* button;  // null: the countdown runs out
        int page;
        bool revived;
    } cases[] = {
        {"interstitial watched", false, false, true, true, "n15", 1, true},
        {"interstitial by the countdown", false, false, true, true, nullptr, 1, true},
        {"interstitial failing", false, false, true, false, "n15", 1, false},
        {"video watched", true, true, false, false, "n10", 0, true},
        {"video failing", true, false, false, false, "n10", 0, true},
        {"no ad at all", false, false, false, false, "n10", 0, false},
    };
    for (const auto& c : cases) {
        resetPlayer(0);
        ads(c.video, c.videoWorks, c.interstitial, c.interstitialWorks);
        startGame();
        ASSERT_TRUE(reachTheOffer()) << c.name;
        ui::Component* content = topWindow()->getContentPane();
        EXPECT_EQ(content->getController("c1")->getSelectedIndex(), c.page) << c.name;
        const int rounds = UserData::getInstance()->getRound();
        events.clear();
        if (c.button) clickWindow(c.button);
        // Until the board plays again (a revived pile may soon end the round once more).
        bool revived = false;
        int i = 0;
        for (; i < 12 * 60; ++i) {
            frame();
            if (i % 6 == 0) jvmtest::drainUntil([] { return true; });
            revived = revived || board()->getChildByTag(TAG_HAMMER) != nullptr;
            if (!topWindow() && board()->playStatus == PLAY_READY &&
                (revived || UserData::getInstance()->getRound() > rounds))
                break;
        }
        EXPECT_LT(i, 12 * 60) << c.name << ": the board never played again";
        EXPECT_EQ(revived, c.revived) << c.name;
        EXPECT_EQ(UserData::getInstance()->getRound(), rounds + (c.revived ? 0 : 1)) << c.name;
        EXPECT_EQ(countEvent("revive_click"), 1) << c.name;
        engine::Director::getInstance()->reset();
    }
}

// The countdowns show the seconds left truncated, and a button cancels them: no ad follows.
TEST_F(SceneAdsJvmTest, ButtonsCancelTheCountdowns) {
    startGame();
    scene->addWindowStack(WINDOW_FREE_COINS, false, 0);
    frame();
    EXPECT_TRUE(scene->isScheduled("freeCoins"));
    seconds(1.6f);
    EXPECT_EQ(windowText("n15"), "4");  // one tick: 4.0 left
    clickWindow("n2");
    EXPECT_FALSE(scene->isScheduled("freeCoins"));
    jvmtest::takeCalls();
    play(6);
    EXPECT_FALSE(contains(jvmtest::takeCalls(), "showRewardVideo"));
    EXPECT_EQ(topWindow(), nullptr);

    ASSERT_TRUE(reachTheOffer());
    EXPECT_TRUE(scene->isScheduled("GameEnd"));
    seconds(2.2f);
    EXPECT_EQ(windowText("n18"), "3");  // two ticks: 3.0 left
    const int rounds = UserData::getInstance()->getRound();
    events.clear();
    clickWindow("n11");
    EXPECT_FALSE(scene->isScheduled("GameEnd"));
    jvmtest::takeCalls();
    play(6);
    EXPECT_FALSE(contains(jvmtest::takeCalls(), "showRewardVideo"));
    EXPECT_EQ(countEvent("revive_click"), 0);
    EXPECT_EQ(UserData::getInstance()->getRound(), rounds + 1);
}

TEST_F(SceneAdsJvmTest, TheRemoteDocumentsReachTheBoardAndTheBalloon) {
    testing_support::TempFolder folder;
    const std::string playerType = folder.path() + "/player_type.json";
    const std::string division = folder.path() + "/user_division.json";
    testing_support::writeFile(
        playerType,
        R"({"home_back":false,"balloon_show":{"begin_stage":9,"end_stage":9,"hard":3}})");
    testing_support::writeFile(division, R"({"begin_stage":0,"end_stage":80,"hard":0})");
    jvmtest::setProperty("zorvane.remote.file.player_type", playerType);
    jvmtest::setProperty("zorvane.remote.file.user_division", division);
    UserData::getInstance()->setLevelAimIndex(5);
    AppDelegate app;
    engine::Application application(&app);
    ASSERT_TRUE(application.launch());
    ASSERT_TRUE(runUntil(
        [] { return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()); },
        400));
    scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    EXPECT_EQ(board()->minIndex, 3);  // aim index 5 with hard 0
    EXPECT_FALSE(SDKConfig::getInstance()->playerType.homeBack);
    ASSERT_NE(scene->balloon, nullptr);
    ui::Object* button = scene->balloon->getChild("n1");
    seconds(2.8f);
    EXPECT_EQ(button->getX(), 0);  // waits its 3 s
    seconds(0.5f);
    EXPECT_GT(button->getX(), 0);
}

TEST_F(SceneAdsJvmTest, VibrationRatingAndQuitReachThePlatform) {
    startGame();
    jvmtest::takeCalls();
    scene->onCombo(1);
    UserData::getInstance()->setEvent(KEY_VIBRATION, 0);
    scene->onCombo(1);
    std::string calls = jvmtest::takeCalls();
    EXPECT_EQ(calls.find("shock(100)"), calls.rfind("shock(100)"));  // once: then switched off
    EXPECT_TRUE(contains(calls, "shock(100)"));

    scene->addWindowStack(WINDOW_STAR, false, 0);
    frame();
    clickWindow("n6");  // the fifth star
    EXPECT_TRUE(contains(jvmtest::takeCalls(), "rate()"));
    ASSERT_TRUE(runUntilNoWindow());

    const int quits = jvmtest::quitRequests();
    scene->onKeyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
    calls = jvmtest::takeCalls();
    const size_t reported = calls.find("trackEvent(\"quit_click\"");
    const size_t quit = calls.find("onQuit()");
    ASSERT_NE(reported, std::string::npos);
    ASSERT_NE(quit, std::string::npos);
    EXPECT_LT(reported, quit);  // reported before the platform may end the process
    EXPECT_EQ(jvmtest::quitRequests(), quits + 1);
}

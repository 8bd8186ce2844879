// The game's windows under a player's fingers, with the Java stand-in's ads answering after a
// number of frames as on the headless host: every button of every window tapped twice, 50 ms
// apart, acts as one tap does; and a revive ad that never answers lets the game go on when the
// app comes back from it, or after a bounded wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmEnvironment.h"
#include "engine/jni/JniCall.h"
#include "engine/view/GLView.h"
#include "game/app/AppDelegate.h"
#include "game/scene/WindowTimings.h"
#include "tests/game/scene/SceneFixture.h"

using namespace scenetest;

namespace {

int count(const std::string& calls, const std::string& call) {
    int n = 0;
    for (size_t at = calls.find(call); at != std::string::npos; at = calls.find(call, at + 1)) ++n;
    return n;
}

// What a tap led to, from the tap until everything has settled.
struct Outcome {
    int gold = 0, rounds = 0, ads = 0, quits = 0, rates = 0;
    std::vector<std::string> events;
    std::vector<std::string> windows;  // each window shown after the tapped one, in turn

    bool operator==(const Outcome& o) const {
        return gold == o.gold && rounds == o.rounds && ads == o.ads && quits == o.quits &&
               rates == o.rates && events == o.events && windows == o.windows;
    }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "gold " << o.gold << ", rounds " << o.rounds << ", ads " << o.ads << ", quits "
        << o.quits << ", rates " << o.rates << ", events";
    for (const auto& e : o.events) out << " " << e;
    out << ", windows";
    for (const auto& w : o.windows) out << " '" << w << "'";
    return out;
}

}  // namespace

class SceneWindowsJvmTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        jvmtest::setProperty("zorvane.ads.delay.frames", "18");
        ads(true, false);
        jvmtest::takeCalls();
    }
    void TearDown() override {
        for (const char* key : {"zorvane.ads.video.available", "zorvane.ads.interstitial.available",
                                "zorvane.ads.delay.frames", "zorvane.ads.answer"})
            jvmtest::clearProperty(key);
        SceneTest::TearDown();
    }
    static void ads(bool video, bool interstitial) {
        jvmtest::setProperty("zorvane.ads.video.available", video ? "true" : "false");
        jvmtest::setProperty("zorvane.ads.interstitial.available", interstitial ? "true" : "false");
    }
    // One frame as the headless host runs it: the stand-in's ads count it first.
    void step() {
        engine::callStaticVoidMethod("com/zorvane/game/platform/SimulatedAds", "tick", "()V");
        frame();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    // A finger down and up at a world point, through the view as a phone's touches come.
    static void tapAt(const engine::Vec2& at) {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        const engine::Vec2 onFrame(at.x, 1280 - at.y);
        view->handleTouch(engine::TouchPhase::BEGAN, 4, onFrame);
        view->handleTouch(engine::TouchPhase::ENDED, 4, onFrame);
    }
    static engine::Vec2 centreOf(ui::Object* o) {
        return o->localToWorld({o->getWidth() / 2, o->getHeight() / 2});
    }
    // Opens a window of `kind` on a fresh game, waits until it takes touches, taps `button`
    // `taps` times 3 frames apart, and plays on until everything has settled.
    Outcome tapWindowButton(int kind, bool flag, const char* button, int taps) {
        resetPlayer(0);
        startGame();
        scene->addWindowStack(kind, flag, 0);
        for (int i = 0; i < 60 && !(topWindow() && topWindow()->isInteractive()); ++i) step();
        ui::Object* target = windowChild(button);
        EXPECT_NE(target, nullptr) << button;
        if (!target) return {};
        const int rounds = UserData::getInstance()->getRound();
        const int quits = jvmtest::quitRequests();
        jvmtest::takeCalls();
        events.clear();
        const engine::Vec2 at = centreOf(target);
        std::string last = shownWindow();
        Outcome out;
        for (int t = 0; t < taps; ++t) {
            if (t > 0) steps(3);
            tapAt(at);
        }
        // Until all is quiet (ads have answered after 18 frames), or 4 s.
        for (int i = 0; i < 4 * 60; ++i) {
            step();
            const std::string now = shownWindow();
            if (now != last && now != "-") out.windows.push_back(now);
            last = now;
            if (i >= 60 && now == "-" && scene->windowStack.empty() &&
                !scene->reviveAdOutstanding && scene->awardsInFlight().empty())
                break;
        }
        const std::string calls = jvmtest::takeCalls();
        out.gold = UserData::getInstance()->getGold();
        out.rounds = UserData::getInstance()->getRound() - rounds;
        out.ads = count(calls, "showRewardAd(") + count(calls, "showRewardVideo(");
        out.quits = jvmtest::quitRequests() - quits;
        out.rates = count(calls, "rate()");
        out.events = eventNames();
        restartDirector();
        return out;
    }
};

// Every button that the game wires in a window of Package1, tapped twice 50 ms apart: the
// second tap lands while the window fades out and must change nothing. (The settings' two
// switches close nothing: two taps there are two answers.)
TEST_F(SceneWindowsJvmTest, EveryWindowButtonTappedTwiceActsOnce) {
    const struct {
        int kind;
        bool flag;
        const char* button;
        bool interstitial;  // offered as well as the video
        // What one tap gives.
        int gold, rounds, ads, quits, rates;
    } cases[] = {
        {WINDOW_PASSED_LEVEL, false, "n3", false, 100, 0, 0, 0, 0},  // Collect
        {WINDOW_PASSED_LEVEL, false, "n9", false, 100, 0, 0, 0, 0},
        {WINDOW_PASSED_LEVEL, false, "n10", false, 400, 0, 1, 0, 0},  // the "+400" video
        {WINDOW_SETTING, false, "n5", false, 0, 1, 0, 0, 0},          // Restart
        {WINDOW_SETTING, false, "n6", false, 0, 0, 0, 1, 0},          // Quit
        {WINDOW_SETTING, false, "n30", false, 0, 0, 0, 0, 0},
        {WINDOW_SHOP, false, "n24", false, 0, 0, 0, 0, 0},
        {WINDOW_SHOP, false, "n27", false, 0, 0, 0, 0, 0},
        {WINDOW_SHOP, false, "closeButton", false, 0, 0, 0, 0, 0},
        {WINDOW_FREE_COINS, false, "n4", false, 1000, 0, 1, 0, 0},  // Watch
        {WINDOW_FREE_COINS, true, "n4", true, 200, 0, 1, 0, 0},
        {WINDOW_FREE_COINS, false, "n2", false, 0, 0, 0, 0, 0},
        {WINDOW_GAME_END, false, "n10", false, 0, 0, 1, 0, 0},  // revive by video
        {WINDOW_GAME_END, false, "n15", true, 0, 0, 1, 0, 0},   // revive by interstitial
        {WINDOW_GAME_END, false, "n11", false, 0, 1, 0, 0, 0},  // give up
        {WINDOW_GAME_END, false, "n1", false, 0, 1, 0, 0, 0},
        {WINDOW_STAR, false, "n2", false, 0, 0, 0, 0, 0},
        {WINDOW_STAR, false, "n3", false, 0, 0, 0, 0, 0},
        {WINDOW_STAR, false, "n4", false, 0, 0, 0, 0, 0},
        {WINDOW_STAR, false, "n5", false, 0, 0, 0, 0, 0},
        {WINDOW_STAR, false, "n6", false, 0, 0, 0, 0, 1},  // five stars: the rating flow
        {WINDOW_STAR, false, "n11", false, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.kind) + "/" + c.button;
        ads(true, c.interstitial);
        const Outcome once = tapWindowButton(c.kind, c.flag, c.button, 1);
        EXPECT_EQ(once.gold, c.gold) << name << ": " << once;
        EXPECT_EQ(once.rounds, c.rounds) << name << ": " << once;
        EXPECT_EQ(once.ads, c.ads) << name << ": " << once;
        EXPECT_EQ(once.quits, c.quits) << name << ": " << once;
        EXPECT_EQ(once.rates, c.rates) << name << ": " << once;
        const Outcome twice = tapWindowButton(c.kind, c.flag, c.button, 2);
        EXPECT_EQ(twice, once) << name;
    }
}

// A revive ad that answers nothing, neither its result nor its closing: the board waits while
// it may still play, and then the game goes on as after a failed ad (a video revives anyway,
// an interstitial starts a new round): when the app comes back to the foreground from it, or
// after the bounded wait in the foreground.
TEST_F(SceneWindowsJvmTest, AReviveAdThatNeverAnswersCountsAsFailed) {
    const struct {
        const char* name;
        bool interstitial;
        bool backAndForth;  // the app went to the background for the ad and came back
        bool revived;
    } cases[] = {
        {"video, back from it", false, true, true},
        {"interstitial, back from it", true, true, false},
        {"interstitial, never away", true, false, false},
    };
    jvmtest::setProperty("zorvane.ads.answer", "false");
    for (const auto& c : cases) {
        ads(!c.interstitial, c.interstitial);
        resetPlayer(0);
        startGame();
        addBall(5, engine::Vec2(200, 800));
        addBall(5, engine::Vec2(500, 800));
        scene->addWindowStack(WINDOW_GAME_END, false, 0);
        steps(20);
        ASSERT_EQ(shownWindow(), "revive") << c.name;
        const int rounds = UserData::getInstance()->getRound();
        jvmtest::takeCalls();
        clickWindow(c.interstitial ? "n15" : "n10");
        steps(5 * 60);  // the ad plays
        EXPECT_EQ(board()->playStatus, PLAY_BUSY) << c.name;
        EXPECT_TRUE(scene->reviveAdOutstanding) << c.name;
        if (c.backAndForth) {
            AppDelegate app;
            app.applicationDidEnterBackground();
            app.applicationWillEnterForeground();
        } else {
            // Not cut short: still waiting a little before the bound.
            steps(static_cast<int>((REVIVE_ANSWER_WAIT - 5 - 2) * 60));
            EXPECT_TRUE(scene->reviveAdOutstanding) << c.name;
        }
        bool revived = false;
        for (int i = 0; i < 4 * 60; ++i, step())
            revived = revived || board()->getChildByTag(TAG_HAMMER) != nullptr;
        EXPECT_FALSE(scene->reviveAdOutstanding) << c.name;
        EXPECT_FALSE(scene->restartPending) << c.name;
        EXPECT_EQ(revived, c.revived) << c.name;
        EXPECT_EQ(UserData::getInstance()->getRound(), rounds + (c.revived ? 0 : 1)) << c.name;
        EXPECT_EQ(count(jvmtest::takeCalls(), "toast(\"Video uncompleted\")"), 1) << c.name;
        steps(3 * 60);
        EXPECT_EQ(board()->playStatus, PLAY_READY) << c.name;
        EXPECT_EQ(topWindow(), nullptr) << c.name;
        restartDirector();
    }
}

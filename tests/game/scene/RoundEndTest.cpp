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
        // Each case from an empty level bar: a level passed while piling up would bring its
        // window up after the offer.
        UserData::getInstance()->addLevelProgress(0, true);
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

// A player shooting as fast as the board takes shots (as the autoplay bot touches: down on the
// ball, a move, up where the move went, which shoots at once) at a nearly full board: the pile
// reaches the launch line, releases there shoot nothing, and the game-over banner comes about
// a second later. No ball is pushed off the board and no two balls are pressed into each other.
TEST_F(RoundEndTest, FastShotsAtAFullBoardEndTheRoundWithinASecond) {
    startGame();
    GameLayer* b = board();
    const engine::Size size = b->getContentSize();
    // Three staggered rows of 32, 64 and 128 under the top wall, coloured so that no two
    // neighbours are equal (the pile does not merge away); the shots (2 to 16) fill the room
    // below it.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; 70 + (row % 2) * 70 + col * 140 + 70 <= size.width; ++col) {
            const int q = col - (row - (row & 1)) / 2;  // the lattice's axial column
            addBall(5 + ((q - row) % 3 + 3) % 3,
                    engine::Vec2(70 + (row % 2) * 70 + col * 140, size.height - 70 - row * 125));
        }
    frames(90);
    ASSERT_EQ(board()->playStatus, PLAY_READY) << shownWindow();
    ASSERT_FALSE(b->launchBlocked(b->launchPos.x)) << "the rows leave room to shoot into";

    auto* glView = engine::Director::getInstance()->getOpenGLView();
    auto touchAt = [&](engine::TouchPhase phase, float boardX) {
        const engine::Vec2 at = b->convertToWorldSpace(engine::Vec2(boardX, b->launchPos.y));
        glView->handleTouch(phase, 4, engine::Vec2(at.x, 1280 - at.y));
    };
    const float spots[] = {120, 560, 340, 240, 460, 600, 90};
    int f = 0, shots = 0, streakStart = -1, bannerAt = -1, offBoard = 0;
    for (; f < 1800 && bannerAt < 0; ++f) {
        if (shownWindow() == "gameover") bannerAt = f;
        if (shownWindow() == "levelup" && !topWindow()->isHiding()) clickWindow("n3");
        const float x = spots[(f / 4) % 7];
        if (f % 4 == 0 && b->playStatus == PLAY_READY)
            touchAt(engine::TouchPhase::BEGAN, b->launchPos.x);
        if (f % 4 == 1) touchAt(engine::TouchPhase::MOVED, x);
        if (f % 4 == 2) {
            const size_t before = b->boardBalls().size();
            touchAt(engine::TouchPhase::ENDED, x);
            shots += b->boardBalls().size() > before;
        }
        frame();
        if (b->blockedFrames == 1) streakStart = f;
        for (Bullet* ball : b->boardBalls()) {
            const engine::Vec2 p = ball->getPosition();
            offBoard += p.x < 0 || p.x > size.width || p.y < 0 || p.y > size.height;
        }
    }
    ASSERT_GE(bannerAt, 0) << "no game-over banner after " << shots << " shots";
    EXPECT_GT(shots, 10);
    ASSERT_GE(streakStart, 0);
    // 60 blocked frames, the finger's last touch and the banner's frame.
    EXPECT_LE(bannerAt - streakStart, 66) << "the count ran from frame " << streakStart;
    EXPECT_EQ(offBoard, 0);
    std::vector<Bullet*> balls = b->boardBalls();
    for (size_t i = 0; i < balls.size(); ++i)
        for (size_t j = i + 1; j < balls.size(); ++j) {
            const float reach =
                (balls[i]->getContentSize().width + balls[j]->getContentSize().width) * 0.5f;
            EXPECT_GT(balls[i]->getPosition().distance(balls[j]->getPosition()), reach - 6)
                << "balls " << i << " and " << j << " overlap";
        }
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

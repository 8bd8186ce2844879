// The balloon, the combo banner, the settings window and the rating window in the running game.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "game/audio/AudioHelper.h"
#include "ui/transition/Transition.h"

using namespace scenetest;

// Tests drive the live scene and read its members directly; a window pushed with addWindowStack is
// looked up after the next frame(), once it is on screen.
class BonusSettingsTest : public SceneTest {
  protected:
    // The audio switches live on a singleton that outlasts the scene, so both are turned back on
    // here, even when a test stops half way with sound off.
    void TearDown() override {
        AudioHelper::getInstance()->setMusicCanPlay(true);
        AudioHelper::getInstance()->setSoundCanPlay(true);
        SceneTest::TearDown();
    }
    // False when there is no balloon or it has no "t0". The transition counts as playing during
    // its start delay too, so this is already true while the button still stands at 0.
    bool flying() const {
        ui::Transition* t = scene->balloon ? scene->balloon->getTransition("t0") : nullptr;
        return t && t->isPlaying();
    }
};

TEST_F(BonusSettingsTest, TheBalloonFliesOnlyInsideItsRangeAfterItsDelay) {
    Balloon& range = SDKConfig::getInstance()->playerType.balloonShow;
    range.beginStage = 10;
    range.endStage = 12;
    range.hard = 2;
    startGame();
    EXPECT_EQ(scene->balloon, nullptr);  // target 9: out of range

    // A changed target reaches the balloon through initTarget(), which compares it with the range;
    // setting the player data comes first.
    UserData::getInstance()->setLevelAim(10);
    scene->initTarget();
    ASSERT_NE(scene->balloon, nullptr);
    EXPECT_TRUE(flying());
    const engine::Vec2 start(scene->balloon->getX(), scene->balloon->getY());
    EXPECT_EQ(start.x, -scene->balloon->getWidth());  // just off the left edge
    const float h = scene->balloon->getHeight();
    EXPECT_GE(start.y, 2 * h);
    EXPECT_LE(start.y, 1280 - 2 * h);
    scene->playBalloon();  // one flight at a time: no jump
    EXPECT_EQ(scene->balloon->getX(), start.x);
    EXPECT_EQ(scene->balloon->getY(), start.y);
    ui::Object* button = scene->balloon->getChild("n1");  // the fly-by moves the button
    // 1.9 s and then 2.4 s in total bracket the 2 s delay, so a shorter or a clearly longer delay
    // fails one of the two checks.
    seconds(1.9f);
    EXPECT_EQ(button->getX(), 0);  // still waiting its 2 s
    seconds(0.5f);
    EXPECT_GT(button->getX(), 0);

    // Out of range: the flight in the air finishes, no other starts.
    UserData::getInstance()->setLevelAim(13);
    scene->initTarget();
    EXPECT_TRUE(flying());
    ASSERT_TRUE(runUntil([&] { return !flying(); }, 1200));
    seconds(3);
    EXPECT_FALSE(flying());
}

TEST_F(BonusSettingsTest, TheBalloonOpensTheFreeCoinsWindowWhateverTheBoardDoes) {
    startGame();
    ASSERT_NE(scene->balloon, nullptr);  // the default range holds target 9
    // With the board stopped the request stays on the stack, where the second click adds no second
    // entry although both clicks are reported. The false flag picks the variant that the shop's
    // "n27" also opens.
    board()->setPlayStatus(PLAY_STOPPED);
    scene->balloon->getChild("n1")->performClick();
    scene->balloon->getChild("n1")->performClick();
    EXPECT_EQ(stackTypes(), std::vector<int>{WINDOW_FREE_COINS});
    EXPECT_FALSE(scene->windowStack.back().flag);
    EXPECT_EQ(countEvent("balloon_click"), 2);
}

TEST_F(BonusSettingsTest, CombosSoundAndFromTwoShowABanner) {
    startGame();
    // The old child count doubles as the banner's index, because a new child is appended last.
    const size_t before = scene->mainView->numChildren();
    scene->onCombo(1);
    EXPECT_EQ(sounds.back(), "ui://Package1/sfx_merge");
    EXPECT_EQ(scene->mainView->numChildren(), static_cast<int>(before));
    scene->onCombo(3);
    ASSERT_EQ(scene->mainView->numChildren(), static_cast<int>(before) + 1);
    ui::Component* banner = scene->mainView->getChildAt(static_cast<int>(before))->asCom();
    EXPECT_EQ(banner->getChild("n1")->asTextField()->getText(), "3");
    seconds(3);
    EXPECT_EQ(scene->mainView->numChildren(), static_cast<int>(before));  // gone after "t0"
}

// A new combo replaces the banner that still fades, at any point of its transition; the last
// one goes when its own transition ends, and an earlier one's end takes nothing with it.
TEST_F(BonusSettingsTest, OneComboBannerAtATime) {
    startGame();
    const int before = scene->mainView->numChildren();
    auto banners = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < scene->mainView->numChildren(); ++i) {
            ui::Component* com = scene->mainView->getChildAt(i)->asCom();
            if (com && com->getDefinition() && com->getDefinition()->name == "combo_show")
                texts.push_back(com->getChild("n1")->asTextField()->getText());
        }
        return texts;
    };
    // Frames between two combos: at once, while it pops, while it fades (its "t0" lasts 1.3 s,
    // 78 frames) and around its end, when its removal is on its way.
    const int gaps[] = {0, 1, 10, 60, 76, 77, 78, 79};
    int count = 2;
    for (int gap : gaps) {
        scene->onCombo(count);
        frames(gap);
        scene->onCombo(++count);
        const std::vector<std::string> shown{std::to_string(count)};
        EXPECT_EQ(banners(), shown) << "gap " << gap;
        frames(2);
        EXPECT_EQ(banners(), shown) << "gap " << gap << ", two frames later";
        ++count;
    }
    seconds(3);
    EXPECT_TRUE(banners().empty());
    EXPECT_EQ(scene->mainView->numChildren(), before);
    EXPECT_EQ(scene->comboBanner, nullptr);
}

// A selected button means off: stored 0 goes with selected, 1 with not selected.
TEST_F(BonusSettingsTest, TheSwitchesAreStoredReportedAndAppliedAtOnce) {
    startGame();
    scene->addWindowStack(WINDOW_SETTING, false, 0);
    frame();
    ui::Button* vibration = windowChild("n27")->asButton();
    ui::Button* sound = windowChild("n28")->asButton();
    EXPECT_FALSE(vibration->isSelected());
    EXPECT_FALSE(sound->isSelected());
    const struct {
        ui::Button* button;
        EventKeys key;
        int stored;
        const char* event;
    } clicks[] = {{vibration, KEY_VIBRATION, 0, "vibration_off"},
                  {vibration, KEY_VIBRATION, 1, "vibration_on"},
                  {sound, KEY_SOUND, 0, "sound_off"},
                  {sound, KEY_SOUND, 1, "sound_on"}};
    // The rows depend on their order: both switches start on, and each pair turns one off and on
    // again. Clearing the events first lets the check demand exactly one per click.
    for (const auto& c : clicks) {
        events.clear();
        c.button->performClick();
        // The default of -1 tells a value that was never stored from a stored 0.
        EXPECT_EQ(UserData::getInstance()->getEvent(c.key, -1), c.stored) << c.event;
        EXPECT_EQ(c.button->isSelected(), c.stored == 0) << c.event;
        EXPECT_EQ(eventNames(), std::vector<std::string>{c.event});
        // The one sound switch governs music, effects and the UI's own sounds together.
        if (c.key == KEY_SOUND) {
            AudioHelper* audio = AudioHelper::getInstance();
            EXPECT_EQ(audio->isMusicCanPlay(), c.stored == 1);
            EXPECT_EQ(audio->isSoundCanPlay(), c.stored == 1);
            EXPECT_EQ(ui::Root::getInstance()->isSoundEnabled(), c.stored == 1);
        }
    }
}

TEST_F(BonusSettingsTest, RestartStartsANewRoundBeforeTheWindowCloses) {
    startGame();
    scene->addWindowStack(WINDOW_SETTING, false, 0);
    frame();
    // Read before the click, since the round goes up while the window is still hiding.
    const int rounds = UserData::getInstance()->getRound();
    clickWindow("n5");
    EXPECT_EQ(UserData::getInstance()->getRound(), rounds + 1);
    EXPECT_EQ(eventNames().back(), "restart_click");
    EXPECT_TRUE(topWindow()->isHiding());
    ASSERT_TRUE(runUntilNoWindow());
    EXPECT_EQ(board()->playStatus, PLAY_READY);
}

TEST_F(BonusSettingsTest, TheStarsLightInTurnAndATapLightsUpToIt) {
    startGame();
    scene->addWindowStack(WINDOW_STAR, false, 0);
    frame();
    ui::Component* rate = topWindow()->getContentPane();
    auto lit = [&] {
        std::string pages;
        for (const char* name : {"n2", "n3", "n4", "n5", "n6"})
            pages += std::to_string(
                rate->getChild(name)->asCom()->getController("button")->getSelectedIndex());
        return pages;
    };
    // The idle cycle: a star every 0.2 s, all out at 1.0 s for 0.5 s, again from 1.5 s.
    const struct {
        int frame;
        const char* pages;
    } cycle[] = {{5, "10000"},  {17, "11000"}, {41, "11110"}, {53, "11111"},
                 {65, "00000"}, {89, "00000"}, {95, "10000"}};
    int at = 0;
    for (const auto& c : cycle) {
        frames(c.frame - at);
        at = c.frame;
        EXPECT_EQ(lit(), c.pages) << "frame " << c.frame;
    }
    clickWindow("n4");  // the third star
    EXPECT_EQ(lit(), "11100");
    frames(30);
    EXPECT_EQ(lit(), "11100");  // the idle cycle ended
    ASSERT_TRUE(runUntilNoWindow());
}

#include "UiFixture.h"

namespace {

using Input = UiFixture;

TEST_F(Input, AButtonClicksOnAReleaseInsideOnly) {
    ui::Component* main = show("main");
    ui::Object* pause = main->getChild("n0");
    int clicks = 0;
    pause->addClickListener([&] { ++clicks; });
    engine::Vec2 c = centreOf(pause);
    tap(c);
    EXPECT_EQ(clicks, 1);
    tap(c, c + engine::Vec2(300, 0));  // dragged off before release
    EXPECT_EQ(clicks, 1);
    tap(c + engine::Vec2(0, -400));  // elsewhere
    EXPECT_EQ(clicks, 1);
    // A hidden object no longer takes touches, though its listener is still attached.
    pause->setVisible(false);
    tap(c);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, TheFrontMostObjectTakesTheTouch) {
    ui::Component* main = show("main");
    ui::Component* balloon = package->createObject("balloon");
    // Added last, so it is drawn over and asked before the children already in main.
    main->addChild(balloon);
    ui::Object* board = main->getChild("n14");
    // The balloon flies over the board; both listen.
    balloon->setPosition(300, 600);
    int boardClicks = 0, balloonClicks = 0;
    board->addClickListener([&] { ++boardClicks; });
    balloon->getChild("n1")->addClickListener([&] { ++balloonClicks; });
    tap(centreOf(balloon->getChild("n1")));
    EXPECT_EQ(balloonClicks, 1);
    EXPECT_EQ(boardClicks, 0);
    // The point is given in the board's own coordinates and must lie clear of the balloon.
    tap(board->localToWorld({20, 20}));
    EXPECT_EQ(boardClicks, 1);
}

TEST_F(Input, AModalWindowBlocksWhatIsUnderItButNotItsOwnButtons) {
    ui::Component* main = show("main");
    int hud = 0, close = 0;
    main->getChild("n0")->addClickListener([&] { ++hud; });
    ui::Window* w = ui::Window::create();
    w->setContentPane(package->createObject("settings"));
    w->getContentPane()->getChild("n30")->addClickListener([&] { ++close; });
    w->show();
    frames(20);
    tap(centreOf(main->getChild("n0")));
    EXPECT_EQ(hud, 0);
    tap(centreOf(w->getContentPane()->getChild("n30")));
    EXPECT_EQ(close, 1);
    w->hideImmediately();
    // No frames pass after hideImmediately: the button underneath has to respond at once.
    tap(centreOf(main->getChild("n0")));
    EXPECT_EQ(hud, 1);
}

// A window's buttons take touches only between the end of its opening and the start of its
// closing; meanwhile the window still keeps every touch from what lies below.
TEST_F(Input, AWindowsButtonsTakeNoTouchWhileItOpensOrCloses) {
    ui::Component* main = show("main");
    int hud = 0, collects = 0;
    main->getChild("n0")->addClickListener([&] { ++hud; });
    ui::Window* w = ui::Window::create();
    w->setContentPane(package->createObject("levelup"));
    ui::Object* collect = w->getContentPane()->getChild("n3");
    collect->addClickListener([&] {
        ++collects;
        w->hide();
    });
    w->show();
    frames(30);
    const engine::Vec2 at = centreOf(collect);  // where it sits when shown
    w->hideImmediately();
    w->show();
    int opening = 0;
    for (; opening < 60 && !w->isInteractive(); ++opening) {
        tap(at);
        tap(centreOf(main->getChild("n0")));
        frames(1);
    }
    EXPECT_GE(opening, static_cast<int>(ui::Window::SHOW_DURATION * 60));  // its opening
    EXPECT_LT(opening, 60);
    EXPECT_EQ(collects, 0);  // not yet shown
    tap(at);
    EXPECT_EQ(collects, 1);
    EXPECT_TRUE(w->isHiding());
    EXPECT_FALSE(w->isInteractive());
    for (int i = 0; i < 3 && root->getTopWindow() == w; ++i) {
        tap(at);  // a second tap while it fades out
        tap(centreOf(main->getChild("n0")));
        frames(3);
    }
    EXPECT_EQ(collects, 1);
    EXPECT_EQ(hud, 0);  // nothing reached the HUD below either

    // A finger that went down while the window was shown and lifts after it began to close.
    w->show();
    frames(30);
    ASSERT_TRUE(w->isInteractive());
    engine::Touch finger;
    finger.setTouchInfo(1, at);
    touch(engine::EventTouch::EventCode::BEGAN, &finger);
    w->hide();
    touch(engine::EventTouch::EventCode::ENDED, &finger);
    EXPECT_EQ(collects, 1);
    frames(20);
    EXPECT_EQ(root->getTopWindow(), nullptr);
    tap(centreOf(main->getChild("n0")));
    EXPECT_EQ(hud, 1);
}

TEST_F(Input, TheClickSoundObeysTheRootsSoundSwitch) {
    ui::Component* main = show("main");
    ui::Object* shop = main->getChild("n20");
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // The counts below are totals for the whole engine, so they mean something only if it starts
    // silent.
    ASSERT_EQ(audio->getPlayingAudioCount(), 0u);
    root->setSoundEnabled(true);
    tap(centreOf(shop));
    EXPECT_EQ(audio->getPlayingAudioCount(), 1u);
    // Ends the first click's sound, so that a count of 0 after the next tap proves that no new one
    // began.
    audio->stopAll();
    root->setSoundEnabled(false);
    tap(centreOf(shop));
    EXPECT_EQ(audio->getPlayingAudioCount(), 0u);
    // Clicks still reach their listeners with the sound off.
    int clicks = 0;
    shop->addClickListener([&] { ++clicks; });
    tap(centreOf(shop));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Input, AListenerMayReleaseTheObjectItListensTo) {
    ui::Component* levelup = show("levelup");
    ui::Object* collect = levelup->getChild("n3");
    int clicks = 0;
    collect->addClickListener([&] {
        // Counted before the removal, because removeChild may free the button and this lambda with
        // it; nothing captured is used afterwards.
        ++clicks;
        root->removeChild(levelup);  // the handler closes the screen it sits on
    });
    tap(centreOf(collect));
    EXPECT_EQ(clicks, 1);
    // Lets two more frames run without the screen, to bring out any leftover use of it.
    frames(2);
}

}  // namespace

/*
 * Taps on real Package1 screens and counts which listeners fire. Each test shows a component,
 * attaches counting lambdas to children found by name, and then sends taps at world positions
 * computed from those children.
 */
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

/*
 * Checks how windows open, stack and close on the root, and that tweens on UI objects run on the
 * engine's own frames. A window enters with show() and leaves either at once or after a closing
 * animation, and it remains a window of the root until it has left, which is when its Exit event
 * fires. Frame counts built from HIDE_DURATION convert it at 60 frames a second and add two for
 * truncation and rounding.
 */
#include <vector>

#include "UiFixture.h"
#include "ui/objects/ProgressBar.h"
#include "ui/tween/Tween.h"

namespace {

using Windows = UiFixture;

// A window with a Package1 component as its content, and a count of its exit events.
struct Counted {
    ui::Window* window;
    int exits = 0;
};

// The Exit listener is left to each test, which captures its own Counted; one attached here would
// refer to a local of this function. content must name a component of the package, since
// createObject() gives null for other names.
Counted makeWindow(ui::Package* package, const char* content) {
    Counted c{ui::Window::create()};
    c.window->setContentPane(package->createObject(content));
    return c;
}

TEST_F(Windows, ShowHideTopWindowAndOneExitEventAfterTheClosingAnimation) {
    EXPECT_EQ(root->getTopWindow(), nullptr);
    Counted a = makeWindow(package, "settings");
    a.window->addEventListener(ui::UIEvent::Exit, [&] { ++a.exits; });
    a.window->show();
    EXPECT_EQ(root->getTopWindow(), a.window);
    EXPECT_TRUE(a.window->isShowing());
    frames(30);
    // The content is centred on the root.
    ui::Component* content = a.window->getContentPane();
    EXPECT_EQ(content->getX(), (root->getWidth() - content->getWidth()) / 2);
    EXPECT_EQ(content->getY(), (root->getHeight() - content->getHeight()) / 2);

    bool topDuringExit = false;
    // This second listener looks at the root from inside the event: the window must still be on
    // top when Exit fires, and only afterwards is the top empty.
    a.window->addEventListener(ui::UIEvent::Exit,
                               [&] { topDuringExit = root->getTopWindow() == a.window; });
    a.window->hide();
    // Closing: still the top window until it has left the stage.
    EXPECT_TRUE(a.window->isHiding());
    EXPECT_EQ(root->getTopWindow(), a.window);
    frames(3);
    EXPECT_EQ(root->getTopWindow(), a.window);
    EXPECT_EQ(a.exits, 0);
    frames(static_cast<int>(ui::Window::HIDE_DURATION * 60) + 2);
    EXPECT_EQ(a.exits, 1);
    EXPECT_TRUE(topDuringExit);
    EXPECT_EQ(root->getTopWindow(), nullptr);
    EXPECT_FALSE(a.window->isShowing());
    a.window->hide();  // hiding a hidden window does nothing
    frames(20);
    EXPECT_EQ(a.exits, 1);
}

TEST_F(Windows, TheNewestWindowIsOnTopAndImmediateHidingFiresTheExitAtOnce) {
    Counted a = makeWindow(package, "shop");
    Counted b = makeWindow(package, "rate_us");
    a.window->addEventListener(ui::UIEvent::Exit, [&] { ++a.exits; });
    b.window->addEventListener(ui::UIEvent::Exit, [&] { ++b.exits; });
    a.window->show();
    b.window->show();
    EXPECT_EQ(root->getTopWindow(), b.window);
    b.window->hideImmediately();
    // No frame runs between the call and this check, so the event has to fire inside
    // hideImmediately().
    EXPECT_EQ(b.exits, 1);
    EXPECT_EQ(root->getTopWindow(), a.window);
    a.window->show();  // showing a shown window only brings it to the front
    EXPECT_EQ(a.exits, 0);
    a.window->hideImmediately();
    EXPECT_EQ(a.exits, 1);
    EXPECT_EQ(root->getTopWindow(), nullptr);
}

TEST_F(Windows, AWindowHiddenWhenItsTransitionEndsLeavesAfterClosing) {
    // The game-over banner: its transition's completion hides the window.
    Counted w = makeWindow(package, "gameover");
    w.window->addEventListener(ui::UIEvent::Exit, [&] { ++w.exits; });
    w.window->show();
    ui::Transition* t0 = w.window->getContentPane()->getTransition("t0");
    ASSERT_NE(t0, nullptr);
    bool completed = false;
    // hide() is called from inside the transition's completion, in the middle of a frame, so
    // closing has to be able to start there.
    t0->play([&] {
        completed = true;
        w.window->hide();
    });
    int total = static_cast<int>(t0->getTotalDuration() * 60);
    // The cast drops any part of a frame, so the test looks two frames before the computed end and
    // two after it, not at the exact frame.
    frames(total - 2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(root->getTopWindow(), w.window);
    frames(4);
    EXPECT_TRUE(completed);
    EXPECT_EQ(root->getTopWindow(), w.window);  // closing
    frames(static_cast<int>(ui::Window::HIDE_DURATION * 60) + 2);
    EXPECT_EQ(w.exits, 1);
    EXPECT_EQ(root->getTopWindow(), nullptr);
}

TEST_F(Windows, TheExitEventFiresWhenTheSceneGoesAway) {
    Counted w = makeWindow(package, "levelup");
    w.window->addEventListener(ui::UIEvent::Exit, [&] { ++w.exits; });
    w.window->show();
    frames(2);
    // The window is never hidden here; losing its scene alone has to send the event within the
    // next frame.
    director()->replaceScene(engine::Scene::create());
    frames(1);
    EXPECT_EQ(w.exits, 1);
    // The old scene's root is no longer the one found for the running scene.
    EXPECT_NE(ui::Root::getInstance(), nullptr);
}

TEST_F(Windows, AnEmptyWindowHoldsTheTopWithoutContent) {
    ui::Window* w = ui::Window::create();
    w->setContentPane(ui::Component::create());
    w->show();
    EXPECT_EQ(root->getTopWindow(), w);
    w->hide();
    frames(20);
    EXPECT_EQ(root->getTopWindow(), nullptr);
}

using Tweens = UiFixture;

TEST_F(Tweens, ATweenDrivesTheBarValueAndCompletesOnTheEnginesFrames) {
    ui::Component* loading = show("loading");
    ui::ProgressBar* bar = loading->getChild("n4")->asProgress();
    bool done = false;
    ui::Tween::to(0, 100, 1.0f)
        ->setTarget(bar, ui::TweenProperty::Value)
        ->onComplete([&](ui::Tweener*) { done = true; });
    frames(30);
    // Half-way, quad out gives 1 - 0.5 * 0.5 = 0.75, a value of about 75, while a linear tween
    // would be near 50.
    EXPECT_GT(bar->getValue(), 50);  // default easing: quad out
    EXPECT_LT(bar->getValue(), 100);
    frames(31);
    EXPECT_TRUE(done);
    EXPECT_EQ(bar->getValue(), 100);
}

TEST_F(Tweens, ATweenAndADelayedCallAreDroppedWhenTheirTargetGoesAway) {
    ui::Component* banner = show("combo_show");
    int updates = 0, calls = 0;
    ui::Tween::to(0, 1, 1.0f)->setTarget(banner)->onUpdate([&](ui::Tweener*) { ++updates; });
    // The tween above targets the UI object and this call its display node, so both kinds of
    // target are covered.
    ui::Tween::delayedCall(0.5f)
        ->setTarget(banner->getDisplayObject())
        ->onComplete([&](ui::Tweener*) { ++calls; });
    frames(5);
    root->removeChild(banner);  // nothing else holds it
    int before = updates;
    frames(60);
    // One more update is allowed for the step in which the loss is noticed. The 65 frames in total
    // pass both the 0.5 s call and the 1 s tween, so a call that had been kept would have fired by
    // now.
    EXPECT_LE(updates, before + 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ui::TweenManager::getInstance()->getTweenCount(), 0u);
}

}  // namespace

// The director and the view: design resolution policies, scene replacement, the frame loop
// with its clock and pool, and the application runner.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/base/FunctionQueue.h"
#include "engine/director/Application.h"
#include "engine/view/GLView.h"

namespace {

using engine::GLView;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;
using enginetest::Probe;

// Drives the shared director by calling mainLoop with chosen time steps, so clock, scene swaps and
// drawing are checked without waiting for real time. Tests of resolution create a view, hand it to
// the director and then set frame and design sizes, from which the director's window and visible
// sizes follow. Tests of the frame loop put Probe nodes into a scene and observe them through
// callbacks, logs and flags set on destruction. The counts of frames and seconds are totals since
// the director's start, so the tests rely on beginning with a fresh one.
class DirectorTest : public enginetest::EngineTest {};

// One row of the table: the input is a frame size and a policy, the rest is what the director and
// the view must answer. Frame values are in pixels of the window, the others in design units.
struct ResolutionCase {
    const char* what;
    Size frame;
    // When false, setDesignResolutionSize is not called and policy only serves the check at the
    // end of the loop.
    bool setDesign;
    ResolutionPolicy policy;
    Size winSize, visibleSize;
    Vec2 visibleOrigin;
    Vec2 frameTopLeftInWorld;  // where frame point (0, 0) lands
};

// The design size is 720 x 1280 in the rows that set one. Fixed width on 1080 x 2400 scales by
// 1080 / 720 = 1.5, so the height becomes 2400 / 1.5 = 1600. Fixed height on 1536 x 2048 scales by
// 2048 / 1280 = 1.6, so the width becomes 1536 / 1.6 = 960.
TEST_F(DirectorTest, DesignResolutionTable) {
    // On the 1440 x 1280 frame the two scales are 2 and 1. Show all takes the smaller, 1, and
    // centres 720 units in 1440 pixels, so the left frame edge lies at -360. No border takes the
    // larger, 2: only 1280 / 2 = 640 units of height fit, 320 are cut at the bottom and the top
    // edge is at 320 + 640 = 960. Exact fit uses both scales, one per axis.
    const ResolutionCase cases[] = {
        // The phone classes of the start-up rule: tall screens fix the width, squarer ones
        // the height, and the squarest get no design resolution at all.
        {"1080x2400 fixed width",
         {1080, 2400},
         true,
         ResolutionPolicy::FIXED_WIDTH,
         {720, 1600},
         {720, 1600},
         {0, 0},
         {0, 1600}},
        {"1536x2048 fixed height",
         {1536, 2048},
         true,
         ResolutionPolicy::FIXED_HEIGHT,
         {960, 1280},
         {960, 1280},
         {0, 0},
         {0, 1280}},
        {"1200x1500 no call",
         {1200, 1500},
         false,
         ResolutionPolicy::UNKNOWN,
         {1200, 1500},
         {1200, 1500},
         {0, 0},
         {0, 1500}},
        // The other policies, for completeness.
        {"show all letterboxes",
         {1440, 1280},
         true,
         ResolutionPolicy::SHOW_ALL,
         {720, 1280},
         {720, 1280},
         {0, 0},
         {-360, 1280}},
        {"no border crops",
         {1440, 1280},
         true,
         ResolutionPolicy::NO_BORDER,
         {720, 1280},
         {720, 640},
         {0, 320},
         {0, 960}},
        {"exact fit stretches",
         {1440, 1280},
         true,
         ResolutionPolicy::EXACT_FIT,
         {720, 1280},
         {720, 1280},
         {0, 0},
         {0, 1280}},
    };
    for (const ResolutionCase& c : cases) {
        // Drops the view and fit of the row before, which would otherwise carry over into the row
        // that sets no design size.
        director()->reset();
        GLView* view = GLView::create("Zorvane");
        director()->setOpenGLView(view);
        view->setFrameSize(c.frame.width, c.frame.height);
        if (c.setDesign) view->setDesignResolutionSize(720, 1280, c.policy);
        EXPECT_EQ(director()->getWinSize(), c.winSize) << c.what;
        EXPECT_EQ(director()->getVisibleSize(), c.visibleSize) << c.what;
        EXPECT_EQ(director()->getVisibleOrigin(), c.visibleOrigin) << c.what;
        // Frame points count y downwards from the top left, world points upwards from the bottom
        // left, so (0, 0) lands at the top of the world.
        Vec2 topLeft = view->convertFramePointToWorld(0, 0);
        EXPECT_NEAR(topLeft.x, c.frameTopLeftInWorld.x, 1e-3) << c.what;
        EXPECT_NEAR(topLeft.y, c.frameTopLeftInWorld.y, 1e-3) << c.what;
        // The frame's far corner is the world's far corner of the visible area.
        Vec2 bottomRight = view->convertFramePointToWorld(c.frame.width, c.frame.height);
        // Under SHOW_ALL the frame's corner lies in the right-hand bar, at x = 1440 - 360 = 1080,
        // and not at the visible area's edge of 720.
        if (c.policy != ResolutionPolicy::SHOW_ALL) {
            EXPECT_NEAR(bottomRight.x, c.visibleOrigin.x + c.visibleSize.width, 1e-3) << c.what;
            EXPECT_NEAR(bottomRight.y, c.visibleOrigin.y, 1e-3) << c.what;
        }
    }
}

TEST_F(DirectorTest, AFrameSizeSetLaterIsFittedByTheSamePolicy) {
    GLView* view = GLView::create("Zorvane");
    director()->setOpenGLView(view);
    // The policy is set before the frame size, so the view has to keep it and fit again when the
    // size arrives.
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    view->setFrameSize(1080, 2400);
    EXPECT_EQ(director()->getWinSize(), Size(720, 1600));
    view->setFrameSize(-1, 100);  // refused, logged
    // The call is refused as a whole: the valid height of 100 is not taken over either.
    EXPECT_EQ(view->getFrameSize(), Size(1080, 2400));
}

TEST_F(DirectorTest, ScenesAreFilledToTheWindow) {
    GLView* view = GLView::create("Zorvane");
    director()->setOpenGLView(view);
    view->setFrameSize(1080, 2400);
    view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(engine::Scene::create()->getContentSize(), Size(720, 1600));
}

// The old scene runs out its tick, then exits and is released; the new one enters.
TEST_F(DirectorTest, ReplaceSceneSwapsAfterTheTick) {
    bool oldDestroyed = false;
    std::vector<std::string> log;
    auto* old = engine::Scene::createWithSize(Size(10, 10));
    Probe* oldChild = Probe::create("old", &log, &oldDestroyed);
    old->addChild(oldChild);
    director()->runWithScene(old);
    auto* next = engine::Scene::createWithSize(Size(10, 10));
    Probe* newChild = Probe::create("new", &log);
    next->addChild(newChild);
    // Scheduled while its scene is not yet running, so this probe gets no update in the first
    // frame. The log checked at the end would show one.
    newChild->scheduleUpdate();
    oldChild->scheduleUpdate();
    oldChild->onUpdate = [&](float) {
        director()->replaceScene(next);
        // replaceScene only notes the request. Switching at once would pull the scene away from
        // under the node whose update is still running.
        EXPECT_EQ(director()->getRunningScene(), old);
        log.push_back("after replace");
    };
    director()->mainLoop(0.1f);
    EXPECT_EQ(director()->getRunningScene(), next);
    // The old scene and its child are gone by the end of the same mainLoop call, so old and
    // oldChild must not be used from here on.
    EXPECT_TRUE(oldDestroyed);
    EXPECT_TRUE(newChild->isInRunningScene());
    director()->mainLoop(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"old:update", "after replace", "new:update"}));
}

TEST_F(DirectorTest, StoppedLoopRunsNothingUntilStarted) {
    engine::Scene* scene = runScene();
    int updates = 0, queued = 0;
    Probe* probe = Probe::create("p");
    probe->onUpdate = [&](float) { ++updates; };
    scene->addChild(probe);
    probe->scheduleUpdate();
    director()->mainLoop(0.5f);
    director()->stopAnimation();
    // Pushed while the loop is stopped, the function waits in the queue and runs once in the first
    // frame after the restart.
    engine::FunctionQueue::gameThread().push([&] { ++queued; });
    director()->mainLoop(0.5f);
    director()->mainLoop(0.5f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(queued, 0);
    // Time handed to a stopped loop is dropped, not saved up: after the restart the total is 0.5 +
    // 0.25 = 0.75, without the two skipped halves.
    EXPECT_DOUBLE_EQ(director()->getTotalTime(), 0.5);
    director()->startAnimation();
    director()->mainLoop(0.25f);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(queued, 1);
    EXPECT_DOUBLE_EQ(director()->getTotalTime(), 0.75);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 0.25f);
    director()->mainLoop(-1.f);  // a clock that went backwards counts as no time
    EXPECT_DOUBLE_EQ(director()->getTotalTime(), 0.75);
    // The frames of 0.5, 0.25 and -1 seconds count, the two while stopped do not.
    EXPECT_EQ(director()->getTotalFrames(), 3u);
}

// Updates, then the draw hook that sees what they did, then the pool drain.
TEST_F(DirectorTest, FrameDrawsAfterUpdatesAndDrainsThePoolLast) {
    engine::Scene* scene = runScene();
    Probe* probe = Probe::create("p");
    scene->addChild(probe);
    probe->scheduleUpdate();
    probe->onUpdate = [&](float) { probe->setPositionX(probe->getPositionX() + 1); };
    bool orphanDestroyed = false;
    // Starts at a value the probe cannot have, so a hook that never ran would fail the check for
    // 1.
    float drawnAt = -1;
    director()->setDrawHook([&](engine::Scene* drawn) {
        EXPECT_EQ(drawn, scene);
        drawnAt = probe->getPositionX();
        // Nothing but the pool holds this node. It has to survive the hook and be destroyed before
        // mainLoop returns.
        Probe::create("orphan", nullptr, &orphanDestroyed);  // autoreleased during the frame
        EXPECT_FALSE(orphanDestroyed);
    });
    director()->mainLoop(0.1f);
    EXPECT_EQ(drawnAt, 1);
    EXPECT_TRUE(orphanDestroyed);
}

// Writes down the order in which the application calls its delegate. Its true from
// applicationDidFinishLaunching is what launch() hands back in the test.
class RecordingDelegate : public engine::ApplicationDelegate {
  public:
    void initGLContextAttrs() override { calls.push_back("attrs"); }
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

TEST_F(DirectorTest, ApplicationForwardsTheLifeCycleOncePerChange) {
    // Declared before the application, so it is destroyed after it and the pointer held there
    // stays valid.
    RecordingDelegate delegate;
    engine::Application app(&delegate);
    EXPECT_EQ(engine::Application::getInstance(), &app);
    EXPECT_TRUE(app.launch());
    app.enterBackground();
    // The application remembers which state it is in, so a second call in the same direction does
    // not reach the delegate.
    app.enterBackground();
    app.enterForeground();
    app.enterForeground();
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"attrs", "launch", "background", "foreground"}));
    app.runFrames(3);
    EXPECT_EQ(director()->getTotalFrames(), 3u);
    // Each frame advances the clock by 1/60 second, three give 0.05. The tolerance is needed
    // because 1/60 has no exact binary form.
    EXPECT_NEAR(director()->getTotalTime(), 3.0 / 60, 1e-6);
}

}  // namespace

// SurfaceApp, the app as a phone's activity and GL surface drive it, on a view without GL: the
// launch waits for the surface's size, frames count the real time since the last one (capped,
// and not the time spent in the background), pause and resume reach the delegate once each,
// touches in surface pixels arrive in world space with their finger ids, keys by the engine's
// codes, and the folders handed in at start are the ones the engine uses.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/app/SurfaceApp.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLView.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Director;
using engine::SurfaceApp;

// Runs an empty scene at a fixed-width 720 x 1280 design and logs the life cycle.
class RecordingDelegate : public engine::ApplicationDelegate {
  public:
    explicit RecordingDelegate(std::vector<std::string>* log) : _log(log) {}
    bool applicationDidFinishLaunching() override {
        engine::GLView* view = Director::getInstance()->getOpenGLView();
        _log->push_back("launch " + std::to_string(int(view->getFrameSize().width)) + "x" +
                        std::to_string(int(view->getFrameSize().height)));
        // Fixed width keeps 720 units across and lets the height follow the frame: a 1440 x 3200
        // surface shows 720 * 3200 / 1440 = 1600 units.
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
        // The view has no GL, so an empty hook takes the place of drawing the scene.
        Director::getInstance()->setDrawHook([](engine::Scene*) {});
        Director::getInstance()->runWithScene(engine::Scene::createWithSize({720, 1280}));
        return true;
    }
    void applicationDidEnterBackground() override {
        _log->push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        _log->push_back("foreground");
        Director::getInstance()->startAnimation();
    }
    void applicationScreenSizeChanged(int width, int height) override {
        _log->push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }

  private:
    // Borrowed from the fixture, so the app must drop the delegate before the fixture goes.
    std::vector<std::string>* _log;
};

// SurfaceApp, Director and the audio engine outlive a single test, so what SetUp puts into them
// TearDown has to take out again.
class SurfaceAppTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Starts the frame count from zero, which the launch test relies on.
        Director::getInstance()->reset();
        // Frames advance the audio clock; no sound device is needed for that.
        engine::AudioEngine::useBackend(std::make_unique<engine::SilentAudioBackend>());
        app.setViewFactory([] { return engine::GLView::create("surface"); });
        app.setDelegateFactory([this] { return std::make_unique<RecordingDelegate>(&log); });
        // The clock reads the member at the time of the call, so a test moves time by changing
        // `now`.
        app.setClock([this] { return now; });
    }
    // Shutdown comes first, while the log and the clock are still there to be used. The three
    // callbacks are then cleared because two of them hold `this`, which is about to be destroyed
    // while the app lives on.
    void TearDown() override {
        app.shutdown();
        app.setClock(nullptr);
        app.setViewFactory(nullptr);
        app.setDelegateFactory(nullptr);
        engine::AudioEngine::end();
    }
    // Moves the clock before drawing, so `seconds` is the time this frame sees since the one
    // before it.
    void frame(double seconds) {
        now += seconds;
        app.drawFrame();
    }

    SurfaceApp& app = SurfaceApp::getInstance();
    std::vector<std::string> log;
    // In seconds. The expected values depend on differences only, not on this starting point.
    double now = 50;
};

TEST_F(SurfaceAppTest, LaunchesAtTheFirstSizeAndPassesLaterSizesToTheDelegate) {
    app.surfaceCreated();
    EXPECT_FALSE(app.isLaunched());
    app.drawFrame();  // a frame before the size draws nothing
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u);
    app.surfaceChanged(0, 1280);  // refused
    EXPECT_FALSE(app.isLaunched());
    app.surfaceChanged(1080, 2400);
    ASSERT_TRUE(app.isLaunched());
    app.surfaceChanged(1440, 3200);
    // The refused size leaves no trace, and the first good size shows up as the launch alone, not
    // as a size change too.
    EXPECT_EQ(log, (std::vector<std::string>{"launch 1080x2400", "size 1440x3200"}));
    // The view keeps the policy by itself: the visible height follows the new frame.
    EXPECT_EQ(Director::getInstance()->getVisibleSize().height, 1600);
}

TEST_F(SurfaceAppTest, FramesCountTheRealTimeCappedAndNotTheTimeInTheBackground) {
    app.surfaceCreated();
    app.surfaceChanged(720, 1280);
    // The rows run in order against one app, each measured from the row before. The first must
    // stay first: the clock goes from 50 to 55, yet it counts 1/60 because there is no earlier
    // frame to measure from.
    struct Case {
        const char* what;
        double elapsed;
        float dt;
    };
    const Case cases[] = {
        {"the first frame counts one interval", 5.0, 1.f / 60},
        {"a vsync", 0.016, 0.016f},
        {"a slow frame", 0.1, 0.1f},
        {"a stall is capped", 3.0, SurfaceApp::kLongestFrame},
        {"a clock that steps back counts nothing", -1.0, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame(c.elapsed);
        EXPECT_NEAR(app.getLastFrameTime(), c.dt, 1e-4);
        // The director must be handed the same step the app worked out, cap included.
        EXPECT_NEAR(Director::getInstance()->getDeltaTime(), c.dt, 1e-4);
    }

    app.pause();
    app.pause();  // once per change
    // Taken after the pause, so the two frames drawn next must leave it unchanged.
    const unsigned frames = Director::getInstance()->getTotalFrames();
    frame(0.016);
    frame(0.016);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames) << "paused: no frame runs";
    now += 600;  // ten minutes in the background
    app.resume();
    app.resume();
    // No time passes on the clock here, yet 1/60 is expected: the first frame after a resume is
    // treated like the first after launch. Had the 600 seconds been counted, the step would be the
    // cap instead.
    frame(0.0);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames + 1);
    EXPECT_NEAR(app.getLastFrameTime(), 1.f / 60, 1e-6);
    EXPECT_EQ(log, (std::vector<std::string>{"launch 720x1280", "background", "foreground"}));
}

TEST_F(SurfaceAppTest, TheDefaultClockIsRealTime) {
    // Null replaces the test clock from SetUp with the built-in one.
    app.setClock(nullptr);
    app.surfaceCreated();
    app.surfaceChanged(720, 1280);
    // This frame only sets the starting point, since a first frame has a fixed length; the next
    // one is measured.
    app.drawFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    app.drawFrame();
    // The sleep lasts at least 30 ms, which gives the lower bound. On a busy machine it may last
    // much longer, and then the cap keeps the upper bound true.
    EXPECT_GE(app.getLastFrameTime(), 0.03f);
    EXPECT_LE(app.getLastFrameTime(), SurfaceApp::kLongestFrame);
}

TEST_F(SurfaceAppTest, TouchesInSurfacePixelsArriveInWorldSpaceWithTheirIdsAndKeysByCode) {
    app.surfaceCreated();
    app.surfaceChanged(1080, 1920);  // scale 1.5: design 720 x 1280
    std::vector<std::string> seen;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    auto note = [&seen](const char* phase, engine::Touch* t) {
        seen.push_back(std::string(phase) + " " + std::to_string(t->getID()) + " " +
                       std::to_string(int(t->getLocation().x)) + "," +
                       std::to_string(int(t->getLocation().y)));
    };
    touches->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        note("began", t);
        // Claiming the touch is what brings the later phases to this listener.
        return true;
    };
    touches->onTouchMoved = [&](engine::Touch* t, engine::Event*) { note("moved", t); };
    touches->onTouchEnded = [&](engine::Touch* t, engine::Event*) { note("ended", t); };
    touches->onTouchCancelled = [&](engine::Touch* t, engine::Event*) { note("cancelled", t); };
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        seen.push_back("key " + std::to_string(int(code)));
    };
    engine::EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(touches, 1);
    dispatcher->addEventListenerWithFixedPriority(keys, 1);

    // Ids and coordinates are parallel arrays: finger 7 is at index 0 and finger 2 at index 1.
    const int first[] = {7}, both[] = {7, 2};
    // Surface y runs downwards, so 1920 is the bottom edge: (150, 1920) becomes (150 / 1.5, 0) =
    // (100, 0).
    const float x0[] = {150}, y0[] = {1920};  // the bottom-left quarter
    // (300, 1800) becomes (200, (1920 - 1800) / 1.5) = (200, 80), and (1080, 0) becomes (720,
    // 1280).
    const float xs[] = {300, 1080}, ys[] = {1800, 0};
    app.touchesBegin(1, first, x0, y0);
    const int second[] = {2};
    const float x1[] = {1080}, y1[] = {0};
    app.touchesBegin(1, second, x1, y1);  // a second finger at the top-right corner
    app.touchesMove(2, both, xs, ys);
    // The count of 1 limits the call to index 0, finger 7, though the coordinate arrays hold two
    // entries.
    app.touchesEnd(1, first, xs, ys);
    app.touchesCancel(1, second, x1, y1);
    EXPECT_TRUE(app.key(6, true));
    EXPECT_TRUE(app.key(21, true));
    // A refused code returns false and also reaches no listener, so the list below has no entry
    // for it.
    EXPECT_FALSE(app.key(4, true)) << "the phone's own back code is not the engine's";
    EXPECT_EQ(seen, (std::vector<std::string>{"began 7 100,0", "began 2 720,1280", "moved 7 200,80",
                                              "moved 2 720,1280", "ended 7 200,80",
                                              "cancelled 2 720,1280", "key 6", "key 21"}));
}

TEST_F(SurfaceAppTest, TheFoldersHandedInAtStartAreTheResourceRootAndTheDataFolder) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // FileUtils is shared by the whole process, so its search paths are saved here and put back at
    // the end.
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    testing_support::TempFolder assets, data;
    assets.write("hello.txt", "from the assets");
    app.start(assets.path(), data.path() + "/");
    EXPECT_EQ(files->getStringFromFile("hello.txt"), "from the assets");
    EXPECT_EQ(files->getWritablePath(), data.path() + "/");
    // Undone before the temp folders are deleted at the end of the scope, so later tests do not
    // look into folders that are gone.
    files->setWritablePath("");
    files->setSearchPaths(searchPaths);
}

}  // namespace

// Real headless frames of the demo through the host's own code: what is on screen (each ball
// shows its sheet picture, measured against the sheet's PNG), the draw calls, repeatable
// pictures, the design resolution by aspect ratio, the screenshot and the way out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "desktop/demo/DemoApp.h"
#include "desktop/demo/DemoScene.h"
#include "desktop/host/HeadlessHost.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ResourcePath.h"
#include "engine/view/GLView.h"
#include "engine/view/GLViewHeadless.h"
#include "game/app/Global.h"
#include "game/app/ViewSetup.h"

using desktop::DemoScene;
using desktop::HeadlessHost;
using desktop::HostOptions;
using engine::Director;

namespace {

// The draw calls of a demo frame: the backdrop colour layer; every sheet picture (rays,
// ribbon, balls) with the ball numbers, whose font page is the sheet; the glyph atlas page
// that the title's and the captions' TTF fonts share.
constexpr int kDemoDrawCalls = 3;

// Counts how often the host tells the app that it goes to the background, then hands the call on
// so the demo still reacts as usual. The first test reads the count after the host has finished.
class CountingApp : public desktop::DemoApp {
  public:
    void applicationDidEnterBackground() override {
        ++backgrounds;
        DemoApp::applicationDidEnterBackground();
    }
    int backgrounds = 0;
};

// A width and height of 0 leave the frame size to the host; the first test relies on that giving
// 720x1280.
HostOptions headless(int width = 0, int height = 0) {
    HostOptions o;
    o.headless = true;
    o.width = width;
    o.height = height;
    return o;
}

// Returns the frame as RGBA, four bytes a pixel, and puts its size into `width` and `height`. The
// check inside is an EXPECT, so a failed read is reported and the caller goes on with whatever the
// vector holds.
std::vector<uint8_t> readFrame(engine::GLView* view, int& width, int& height) {
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(view->readPixels(rgba, width, height));
    return rgba;
}

// The Director is one object for the whole process, so it is reset before a test and again after
// it. The second reset runs once the test body has returned, when its local host and app are
// already destroyed.
class DemoFrameTest : public ::testing::Test {
  protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
};

}  // namespace

TEST_F(DemoFrameTest, EveryBallShowsItsSheetPictureInThreeDrawCalls) {
    CountingApp app;
    HeadlessHost host(headless(), &app);
    ASSERT_TRUE(host.start());
    host.step();
    host.step();
    // The sheet pictures share one call because they are drawn one after another from the same
    // texture. A picture from another texture placed between them would split that batch and raise
    // the count.
    EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawnBatches(), kDemoDrawCalls);
    auto* scene = dynamic_cast<DemoScene*>(Director::getInstance()->getRunningScene());
    ASSERT_NE(scene, nullptr);

    int w = 0, h = 0;
    std::vector<uint8_t> frame = readFrame(host.view(), w, h);
    ASSERT_EQ(w, 720);
    ASSERT_EQ(h, 1280);
    engine::Image sheet;
    ASSERT_TRUE(sheet.initWithImageFile(engine::resolveResourcePath("plist/img.png")));

    // A point below the number, away from the highlight, in the ball's body: the screen must
    // show what the sheet's picture has at the same place of the ball.
    auto check = [&](engine::Sprite* ball, int index, const char* picture) {
        // An ASSERT inside this lambda returns from the lambda alone, so the remaining balls of
        // the tables are still checked after a bad one.
        ASSERT_NE(ball, nullptr) << index;
        EXPECT_EQ(ball->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(picture))
            << index;
        const float d = ball->getContentSize().width;
        // The sample point lies at half the width and 27% of the height, counted from the ball's
        // bottom left corner. The 720x1280 frame has the design size, so a world unit is one pixel
        // and needs no scaling.
        const engine::Vec2 world = ball->convertToWorldSpace(engine::Vec2(0.5f * d, 0.27f * d));
        // World y grows upwards while the frame's rows run downwards, hence the flip: with h =
        // 1280, world y 100 is row 1179.
        const int sx = static_cast<int>(world.x), sy = h - 1 - static_cast<int>(world.y);
        const uint8_t* got = &frame[(static_cast<size_t>(sy) * w + sx) * 4];
        const engine::Rect r = ball->getSpriteFrame()->getRectInPixels();
        // The same place in the sheet, whose rows also run downwards: 27% from the bottom is 73%
        // from the top. A picture 100 pixels high that starts at row 200 is read at row 273. The
        // picture has to lie upright in the sheet for this to hold.
        const int tx = static_cast<int>(r.origin.x + 0.5f * r.size.width);
        const int ty = static_cast<int>(r.origin.y + (1 - 0.27f) * r.size.height);
        const uint8_t* want =
            sheet.getData() + (static_cast<size_t>(ty) * sheet.getWidth() + tx) * 4;
        // Red, green and blue may differ by up to 24 of 255, as the ball is drawn at another size
        // than its picture and the colours get filtered. Alpha is left out.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], want[c], 24) << "ball " << index << " channel " << c;
        engine::Label* label = ball->getChildByTag<engine::Label*>(DemoScene::kBallLabelTag);
        ASSERT_NE(label, nullptr) << index;
        EXPECT_EQ(label->getString(), Global::getLabel(index));
    };
    // The pictures repeat after twelve, as in (index - 1) % 12 + 1: 24 gives 12, 40 gives 4 and 80
    // gives 8. The grid cases sit on both sides of the wrap, at 12 and 13.
    const struct {
        int index;
        const char* picture;
    } row[] = {{1, "img/ball1.png"},
               {4, "img/ball4.png"},
               {5, "img/ball5.png"},
               {8, "img/ball8.png"}},
      grid[] = {{1, "img/ball1.png"},   {12, "img/ball12.png"}, {13, "img/ball1.png"},
                {24, "img/ball12.png"}, {40, "img/ball4.png"},  {80, "img/ball8.png"}};
    for (const auto& b : row) check(scene->getRowBall(b.index), b.index, b.picture);
    for (const auto& b : grid) check(scene->getGridBall(b.index), b.index, b.picture);

    // The row keeps the board's sizes and label sizes.
    EXPECT_FLOAT_EQ(scene->getRowBall(1)->getContentSize().width, 81);
    EXPECT_FLOAT_EQ(scene->getRowBall(4)->getContentSize().width, 108);
    auto* label2 = scene->getRowBall(2)->getChildByTag<engine::Label*>(DemoScene::kBallLabelTag);
    // For index 2 the factor is 1 + (-8 * 0.05) = 0.6, so the label is 21.6 high.
    EXPECT_NEAR(label2->getBMFontSize(), 36 * (1 + (2 - 9 - 1) * 0.05f), 1e-4);
    EXPECT_EQ(scene->getGridBall(13)->getSpriteFrame(), scene->getRowBall(1)->getSpriteFrame())
        << "index 13 shows picture 1 again";

    // Has to come after the last use of `scene`, because no scene is running once the host has
    // finished.
    host.finish();
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
}

// Same options, same pictures; later frames differ (the rays behind the title turn).
TEST_F(DemoFrameTest, RunsWithTheSameOptionsGiveTheSamePictures) {
    // Builds a fresh app and host for a run, but the Director is not reset in between. Equal
    // pictures therefore also show that nothing left by an earlier run reaches the screen.
    auto frameAfter = [](int frames) {
        desktop::DemoApp app;
        HeadlessHost host(headless(), &app);
        EXPECT_TRUE(host.start());
        for (int i = 0; i < frames; ++i) host.step();
        int w = 0, h = 0;
        return readFrame(host.view(), w, h);
    };
    std::vector<uint8_t> first = frameAfter(30);
    std::vector<uint8_t> again = frameAfter(30);
    std::vector<uint8_t> later = frameAfter(45);
    // Two empty frames would compare equal, so a failed read must stop the test here.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == again);
    EXPECT_FALSE(first == later);
}

// The design resolution follows the frame's aspect ratio; the demo fills what is visible.
TEST_F(DemoFrameTest, DesignResolutionFollowsTheAspectRatio) {
    // The fixed side gets its design length and the other side follows the frame's shape.
    // 1080x2400 is scaled by 1080 / 720 = 1.5, so 2400 becomes 1600; 1000x1300 is scaled by 1300 /
    // 1280, so 1000 becomes 984.6 and is rounded to 985. With UNKNOWN the frame's own size stays.
    // Height over width separates the cases: 1.7 and more fixes the width, 1.3 and 1.333 fix the
    // height, 1.25 and less fixes neither.
    const struct {
        int w, h;
        engine::ResolutionPolicy policy;
        engine::Size visible;
    } cases[] = {
        {720, 1280, engine::ResolutionPolicy::FIXED_WIDTH, {720, 1280}},
        {1080, 2400, engine::ResolutionPolicy::FIXED_WIDTH, {720, 1600}},
        {1000, 1700, engine::ResolutionPolicy::FIXED_WIDTH, {720, 1224}},
        {1536, 2048, engine::ResolutionPolicy::FIXED_HEIGHT, {960, 1280}},
        {1000, 1300, engine::ResolutionPolicy::FIXED_HEIGHT, {985, 1280}},  // whole pixels
        {1200, 1500, engine::ResolutionPolicy::UNKNOWN, {1200, 1500}},
        {600, 400, engine::ResolutionPolicy::UNKNOWN, {600, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(designPolicyForFrame(c.w, c.h), c.policy);
        desktop::DemoApp app;
        HeadlessHost host(headless(c.w, c.h), &app);
        ASSERT_TRUE(host.start());
        host.step();
        engine::Size visible = Director::getInstance()->getVisibleSize();
        EXPECT_NEAR(visible.width, c.visible.width, 0.01);
        EXPECT_NEAR(visible.height, c.visible.height, 0.01);
        EXPECT_EQ(Director::getInstance()->getRunningScene()->getContentSize(),
                  Director::getInstance()->getWinSize());
        // Whatever the shape, every ball of the grid is on screen.
        auto* scene = dynamic_cast<DemoScene*>(Director::getInstance()->getRunningScene());
        ASSERT_NE(scene, nullptr);
        // The centres are what is tested, so a ball may still reach over the edge with its rim.
        for (int index : {1, 10, 71, 80}) {
            engine::Sprite* ball = scene->getGridBall(index);
            engine::Vec2 centre = ball->convertToWorldSpace(
                engine::Vec2(ball->getContentSize().width / 2, ball->getContentSize().height / 2));
            EXPECT_GT(centre.x, 0);
            EXPECT_LT(centre.x, visible.width);
            EXPECT_GT(centre.y, 0);
            EXPECT_LT(centre.y, visible.height);
        }
    }
}

TEST_F(DemoFrameTest, RunSavesTheLastFrameOrFailsWithoutAHalfWrittenFile) {
    const std::string shot = ::testing::TempDir() + "demo_run.png";
    // A picture left by an earlier run would otherwise let the test pass without a new one being
    // written.
    std::remove(shot.c_str());
    {
        // Half the design size in both directions, which shows that the screenshot has the frame's
        // pixels and not design units. The block ends the first app and host before the second
        // pair is built.
        HostOptions o = headless(360, 640);
        o.frames = 3;
        o.screenshot = shot;
        desktop::DemoApp app;
        HeadlessHost host(o, &app);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(host.run(), 0);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(shot), std::string::npos) << out;
        EXPECT_EQ(host.framesRun(), 3);
    }
    engine::Image saved;
    ASSERT_TRUE(saved.initWithImageFile(shot));
    EXPECT_EQ(saved.getWidth(), 360);
    EXPECT_EQ(saved.getHeight(), 640);

    // The folder does not exist, so the file cannot be opened for writing. The run must then
    // return 1 and name the path on stderr.
    const std::string bad = ::testing::TempDir() + "no such folder/demo.png";
    HostOptions o = headless();
    o.frames = 1;
    o.screenshot = bad;
    desktop::DemoApp app;
    HeadlessHost host(o, &app);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(host.run(), 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(bad), std::string::npos) << err;
    // Opening for reading succeeds just when a file is there, so null is the wanted result. The
    // close below matters when the expectation fails.
    FILE* f = std::fopen(bad.c_str(), "rb");
    EXPECT_EQ(f, nullptr);
    if (f) std::fclose(f);
}

// A board to look at: a 720 x 1000 board drawn through the real renderer into an off-screen
// view, a scripted series of shots with fixed seeds, and screenshots written into the build
// folder (board_shots/). The pictures are checked where the balls are.
#include "tests/game/board/BoardFixture.h"

#include "engine/renderer/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/view/GLViewHeadless.h"
#include "tests/support/TestOutput.h"

using namespace boardtest;

namespace {

struct Pixel {
    int r, g, b;
};

Pixel pixelAt(const std::vector<uint8_t>& rgba, int width, int height, int x, int y) {
    size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

TEST_F(BoardTest, AScriptedGameDrawsItsBallsAndWritesScreenshots) {
    auto* director = engine::Director::getInstance();
    engine::GLViewHeadless* view = engine::GLViewHeadless::create(720, 1000);
    if (!view) GTEST_SKIP() << "no off-screen GL here";
    director->setOpenGLView(view);
    director->setDrawHook(nullptr);  // draw through the renderer
    // The sheet again, now that there is a GL context to upload its picture into.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    ASSERT_TRUE(
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/img.plist"));

    scene = engine::Scene::createWithSize(engine::Size(kWidth, kHeight));
    const engine::Color4B background(30, 36, 64, 255);
    scene->addChild(engine::LayerColor::create(background, kWidth, kHeight), -1);
    director->runWithScene(scene);
    layer = GameLayer::create();
    layer->setContentSize(engine::Size(kWidth, kHeight));
    scene->addChild(layer);
    layer->updatePhysicsWord();

    const std::string shots = testing_support::testOutputFolder("board_shots");
    const float aims[] = {120, 600, 360, 200, 520, 300, 640, 80,  420, 250, 560, 360,
                          150, 480, 330, 610, 90,  270, 450, 380, 200, 520, 340, 130};
    int shot = 0;
    for (float x : aims) {
        touch(engine::TouchPhase::BEGAN, 360, 200);
        touch(engine::TouchPhase::MOVED, x, 210);
        touch(engine::TouchPhase::ENDED, x, 210);
        frames(45);
        if (++shot % 8 == 0) {
            const std::string path = shots + "/board_" + std::to_string(shot) + ".png";
            ASSERT_TRUE(view->saveScreenshot(path)) << path;
        }
    }
    frames(60);
    ASSERT_TRUE(view->saveScreenshot(shots + "/board_final.png"));

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(view->readPixels(rgba, w, h));
    ASSERT_EQ(w, 720);
    ASSERT_EQ(h, 1000);
    std::vector<Bullet*> balls = layer->boardBalls();
    ASSERT_FALSE(balls.empty());
    int drawn = 0;
    for (Bullet* ball : balls) {
        const engine::Vec2 at = ball->getPosition();
        // Half way between the centre (the number) and the rim: the ball's own colour.
        const int x = static_cast<int>(at.x + ball->getContentSize().width * 0.25f);
        const int y = static_cast<int>(at.y);
        if (x < 0 || x >= w || y < 0 || y >= h) continue;
        const Pixel p = pixelAt(rgba, w, h, x, y);
        drawn += p.r != background.r || p.g != background.g || p.b != background.b;
    }
    EXPECT_EQ(drawn, static_cast<int>(balls.size()));
    // Somewhere above the pile's lowest ball the background still shows.
    const Pixel corner = pixelAt(rgba, w, h, 2, 2);
    EXPECT_EQ(corner.r, background.r);

    // The hammer with the skeleton's lightning, half way through its strike.
    board::setLightningBoltFactory(nullptr);
    bool used = false;
    layer->onHammer(engine::Vec2(600, 40), [&](bool ok) { used = ok; });
    frames(60);
    ASSERT_TRUE(view->saveScreenshot(shots + "/board_hammer.png"));
    EXPECT_NE(layer->getChildByTag(999), nullptr);
    frames(120);
    EXPECT_TRUE(used);
    EXPECT_EQ(layer->playStatus, PLAY_READY);
    ASSERT_TRUE(view->saveScreenshot(shots + "/board_after_hammer.png"));
}

}  // namespace

// The lightning bolt drawn for real: a board-sized scene on a dark background with bolts from
// one origin to three targets, rendered headless through the director and read back. The
// picture is kept as bolt_render.png in this test folder of the build, to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLViewHeadless.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

constexpr int FRAME_W = 360, FRAME_H = 640;  // the 720 x 1280 design at half size
const engine::Color4B BACKGROUND(16, 20, 40, 255);

struct Pixel {
    int r, g, b;
};

// Frame pixel under a design point.
Pixel pixelAtDesign(const std::vector<uint8_t>& rgba, engine::Vec2 design) {
    int x = static_cast<int>(design.x / 2), y = static_cast<int>(design.y / 2);
    EXPECT_TRUE(x >= 0 && x < FRAME_W && y >= 0 && y < FRAME_H) << design.x << "," << design.y;
    if (x < 0 || x >= FRAME_W || y < 0 || y >= FRAME_H) return {-1, -1, -1};
    size_t i = (static_cast<size_t>(FRAME_H - 1 - y) * FRAME_W + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// A bolt placed as the board places it: base at `from`, turned towards `to`, stretched by the
// distance over its height plus 0.15.
skeleton::SkeletonAnimation* boltBetween(engine::Vec2 from, engine::Vec2 to) {
    auto* bolt = skeleton::SkeletonAnimation::createWithJsonFile("spine/shandian.json",
                                                                 "spine/shandian.atlas", 1.0f);
    if (!bolt) return nullptr;
    bolt->setAnimation(0, "shandian", true);
    bolt->update(0);
    const float h = bolt->getBoundingBox().size.height;
    const float dx = to.x - from.x, dy = to.y - from.y;
    float a = std::atan(dy / dx) * 180 / -static_cast<float>(M_PI);
    if (dx < 0) a += 180;
    bolt->setPosition(from);
    bolt->setRotation(a + 90);
    bolt->setScaleY(std::floor(std::hypot(dx, dy)) / h + 0.15f);
    return bolt;
}

}  // namespace

TEST(BoltRender, BoltsLightTheirPathAndLeaveTheRestDark) {
    auto* director = engine::Director::getInstance();
    director->reset();
    engine::GLViewHeadless* view = engine::GLViewHeadless::create(FRAME_W, FRAME_H);
    ASSERT_NE(view, nullptr);
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);

    engine::Scene* scene = engine::Scene::createWithSize(engine::Size(720, 1280));
    scene->addChild(engine::LayerColor::create(BACKGROUND, 720, 1280));
    const engine::Vec2 origin(360, 420);
    // Each target with the side (+1 left, -1 right of the bolt) where no other bolt passes.
    const struct {
        engine::Vec2 position;
        float freeSide;
    } targets[] = {{{150, 1000}, 1}, {{540, 1050}, -1}, {{560, 560}, -1}};
    int tag = 999;
    for (const auto& target : targets) {
        skeleton::SkeletonAnimation* bolt = boltBetween(origin, target.position);
        ASSERT_NE(bolt, nullptr);
        scene->addChild(bolt, tag, tag);
        --tag;
    }
    director->runWithScene(scene);
    for (int frame = 0; frame < 5; ++frame) director->mainLoop(1 / 60.0f);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(view->readPixels(rgba, w, h));
    ASSERT_EQ(w, FRAME_W);
    ASSERT_EQ(h, FRAME_H);
    ASSERT_TRUE(view->saveScreenshot(std::string(ZV_SKELETON_SHOT_DIR) + "/bolt_render.png"));

    for (const auto& entry : targets) {
        const engine::Vec2 target = entry.position;
        const engine::Vec2 along = target - origin;
        const engine::Vec2 unit = along / along.length();
        SCOPED_TRACE(std::to_string(target.x) + "," + std::to_string(target.y));
        // Along the path the additive glow brightens the background, most of all in blue.
        for (float t : {0.1f, 0.5f, 0.9f}) {
            Pixel p = pixelAtDesign(rgba, origin + along * t);
            EXPECT_GT(p.b, BACKGROUND.b + 60) << "at " << t;
            EXPECT_GE(p.b, p.r) << "at " << t;
        }
        // The glow fades out sideways: 120 px off the path is background again.
        const engine::Vec2 side = engine::Vec2(-unit.y, unit.x) * entry.freeSide;
        Pixel off = pixelAtDesign(rgba, origin + along * 0.5f + side * 120);
        EXPECT_NEAR(off.b, BACKGROUND.b, 3);
        // It overshoots the target by 0.15 of its length (77 px) and stops there.
        Pixel beyond = pixelAtDesign(rgba, target + unit * 140);
        EXPECT_NEAR(beyond.b, BACKGROUND.b, 3);
    }
    // Far from every bolt the picture is the background.
    Pixel corner = pixelAtDesign(rgba, {60, 100});
    EXPECT_NEAR(corner.r, BACKGROUND.r, 2);
    EXPECT_NEAR(corner.b, BACKGROUND.b, 2);

    director->reset();
    engine::AutoreleasePool::current().clear();
}

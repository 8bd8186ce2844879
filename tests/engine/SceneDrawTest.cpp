// A whole frame through the director: scene graph, traversal, renderer and headless GL, read
// back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/2d/Sprite.h"
#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLViewHeadless.h"

namespace {

struct Pixel {
    int r, g, b;
};

Pixel pixelAt(const std::vector<uint8_t>& rgba, int width, int height, int x, int yFromBottom) {
    size_t i = (static_cast<size_t>(height - 1 - yFromBottom) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

class SceneDrawTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Director::getInstance()->reset(); }
    void TearDown() override { engine::Director::getInstance()->reset(); }
};

TEST_F(SceneDrawTest, DirectorDrawsTheRunningSceneIntoTheView) {
    auto* director = engine::Director::getInstance();
    engine::GLViewHeadless* view = engine::GLViewHeadless::create(200, 100);
    ASSERT_NE(view, nullptr);
    director->setOpenGLView(view);

    // A 4 x 4 green picture, stretched to 40 x 40 by scale.
    std::string png = ::testing::TempDir() + "scene_draw_green.png";
    std::vector<uint8_t> green(4 * 4 * 4);
    for (size_t i = 0; i < green.size(); i += 4) {
        green[i] = 0;
        green[i + 1] = 255;
        green[i + 2] = 0;
        green[i + 3] = 255;
    }
    ASSERT_TRUE(engine::Image::savePNG(png, green.data(), 4, 4));

    engine::Scene* scene = engine::Scene::createWithSize(engine::Size(200, 100));
    engine::LayerColor* red = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 50, 30);
    red->setPosition(20, 10);
    scene->addChild(red);
    engine::Sprite* sprite = engine::Sprite::create(png);
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(10);
    sprite->setPosition(150, 50);  // anchor in the middle: covers 130..170 x 30..70
    scene->addChild(sprite);
    director->runWithScene(scene);
    director->mainLoop(1.f / 60);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(view->readPixels(rgba, w, h));
    ASSERT_EQ(w, 200);
    ASSERT_EQ(h, 100);
    const struct {
        int x, y;
        Pixel expected;
    } probes[] = {
        {45, 25, {255, 0, 0}},   // inside the colour layer
        {21, 11, {255, 0, 0}},   // near its bottom-left corner
        {75, 25, {0, 0, 0}},     // right of it: the clear colour
        {150, 50, {0, 255, 0}},  // the sprite's centre
        {132, 32, {0, 255, 0}},  // near the sprite's corner
        {175, 50, {0, 0, 0}},    // right of the sprite
    };
    for (const auto& p : probes) {
        Pixel got = pixelAt(rgba, w, h, p.x, p.y);
        EXPECT_EQ(got.r, p.expected.r) << p.x << "," << p.y;
        EXPECT_EQ(got.g, p.expected.g) << p.x << "," << p.y;
        EXPECT_EQ(got.b, p.expected.b) << p.x << "," << p.y;
    }
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 2);
    std::remove(png.c_str());
}

}  // namespace

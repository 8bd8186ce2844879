// A lost GL context (a phone's surface coming back from the background): after the headless
// view's context is destroyed and a new one is current, recreateGLObjects makes every texture
// and program again, so the next frame is the picture of the last one before the loss: a
// picture read from a file, a texture made from data and updated in part (drawn with nearest
// filtering), and a colour layer on the renderer's own white texture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixtures.h"
#include "engine/2d/Sprite.h"
#include "engine/director/Director.h"
#include "engine/renderer/GLContextLoss.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLViewHeadless.h"

namespace {

using engine::Director;

std::vector<uint8_t> drawAndRead(engine::GLView* view) {
    Director::getInstance()->mainLoop(0);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(view->readPixels(rgba, w, h));
    return rgba;
}

class ContextLossTest : public ::testing::Test {
  protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
};

TEST_F(ContextLossTest, TheFrameAfterANewContextIsThePictureBeforeTheLoss) {
    engine::GLViewHeadless* view = engine::GLViewHeadless::create(120, 80);
    ASSERT_NE(view, nullptr);
    Director::getInstance()->setOpenGLView(view);

    const std::string png = render_fixtures::writePng("context_loss.png", 8, 8, [](int x, int y) {
        return engine::Color4B(uint8_t(x * 30), uint8_t(y * 30), 200, 255);
    });
    // A 4 x 4 texture from data, blue, with its top-left 2 x 2 block painted yellow later.
    std::vector<uint8_t> blue(4 * 4 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) {
        blue[i + 2] = 255;
        blue[i + 3] = 255;
    }
    auto* data = new engine::Texture2D();
    ASSERT_TRUE(data->initWithData(blue.data(), 4, 4, true));
    const uint8_t yellow[2 * 2 * 4] = {255, 255, 0, 255, 255, 255, 0, 255,
                                       255, 255, 0, 255, 255, 255, 0, 255};
    data->updateWithData(yellow, 0, 0, 2, 2);
    data->setAliasTexParameters();

    engine::Scene* scene = engine::Scene::createWithSize({120, 80});
    auto* layer = engine::LayerColor::create(engine::Color4B(40, 160, 60, 255), 30, 20);
    layer->setPosition(4, 4);
    scene->addChild(layer);
    engine::Sprite* picture = engine::Sprite::create(png);
    ASSERT_NE(picture, nullptr);
    picture->setScale(5);
    picture->setPosition(55, 40);
    scene->addChild(picture);
    engine::Sprite* painted = engine::Sprite::createWithTexture(data);
    painted->setScale(6);
    painted->setPosition(100, 40);
    scene->addChild(painted);
    Director::getInstance()->runWithScene(scene);

    const std::vector<uint8_t> before = drawAndRead(view);
    ASSERT_TRUE(engine::GLViewHeadless::loseContext());
    engine::recreateGLObjects(Director::getInstance()->getRenderer());
    const std::vector<uint8_t> after = drawAndRead(view);
    EXPECT_TRUE(before == after) << "the new context draws another picture";

    // The updated block survived: the painted sprite's top-left quarter is yellow.
    const int x = 100 - 12 + 3, yFromTop = 80 - (40 + 12) + 3;
    const uint8_t* p = &after[(static_cast<size_t>(yFromTop) * 120 + x) * 4];
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[2], 0);
    data->release();
}

}  // namespace

// Sprites made from sheet frames: where their quads sample the texture (upright and rotated
// frames, drawn and read back), how content sizes stretch, and what a second init() keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixtures.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLViewHeadless.h"

using namespace engine;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255), kClear(0, 0, 0, 0);

// A 64 x 64 sheet with one picture of 40 x 20 whose quadrants are red (top left), green (top
// right), blue (bottom left) and white (bottom right), stored twice: upright at (0, 0), and
// turned 90 degrees clockwise at (44, 0), where it covers 20 x 40 pixels.
Color4B sheetPixel(int x, int y) {
    if (x < 40 && y < 20) {
        bool left = x < 20, top = y < 10;
        return top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite);
    }
    if (x >= 44 && x < 64 && y < 40) {
        // Clockwise: the upright picture's top edge runs down the right side of the region.
        int c = x - 44, r = y;
        bool left = r < 20, top = c >= 10;
        return top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite);
    }
    return kClear;
}

std::string frameEntry(const std::string& name, const std::string& rect, bool rotated,
                       const std::string& offset, const std::string& sourceSize) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + sourceSize +
           "</string></dict>\n";
}

std::string writeSheet() {
    render_fixtures::writePng("quadrants.png", 64, 64, sheetPixel);
    std::string frames = frameEntry("upright", "{{0,0},{40,20}}", false, "{0,0}", "{40,20}") +
                         frameEntry("turned", "{{44,0},{40,20}}", true, "{0,0}", "{40,20}") +
                         // The top-left quadrant only, trimmed out of a 40 x 20 picture.
                         frameEntry("trimmed", "{{0,0},{20,10}}", false, "{-10,5}", "{40,20}");
    return render_fixtures::writeText(
        "quadrants.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>frames</key><dict>" +
            frames +
            "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
            "<key>textureFileName</key><string>quadrants.png</string></dict></dict></plist>\n");
}

class SheetSpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::getInstance()->reset();
        // The context first: a texture loaded without one stays layout-only.
        _view = GLViewHeadless::create(200, 100);
        ASSERT_NE(_view, nullptr);
        _view->retain();  // kept across the director resets of a test
        Director::getInstance()->setOpenGLView(_view);
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(writeSheet()));
    }
    void TearDown() override {
        Director::getInstance()->reset();
        if (_view) _view->release();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        AutoreleasePool::current().clear();
    }

    // Draws `sprite` alone into a 200 x 100 off-screen frame and reads it back.
    std::vector<uint8_t> draw(Sprite* sprite) {
        Director::getInstance()->setOpenGLView(_view);
        Scene* scene = Scene::createWithSize(Size(200, 100));
        scene->addChild(sprite);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(1.f / 60);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(_view->readPixels(rgba, w, h));
        return rgba;
    }
    GLViewHeadless* _view = nullptr;
    // The pixel at (x, y) counted from the bottom-left of the 200 x 100 frame.
    static Color4B at(const std::vector<uint8_t>& rgba, int x, int y) {
        size_t i = (static_cast<size_t>(99 - y) * 200 + x) * 4;
        return Color4B(rgba[i], rgba[i + 1], rgba[i + 2], 255);
    }
};

void expectColour(const Color4B& got, const Color4B& want, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, 8) << where;
    EXPECT_NEAR(got.g, want.g, 8) << where;
    EXPECT_NEAR(got.b, want.b, 8) << where;
}

}  // namespace

// Both frames must show the same upright picture: a rotated frame that sampled its region
// the wrong way round would show the quadrants turned or mirrored.
TEST_F(SheetSpriteTest, UprightAndRotatedFramesShowTheSamePicture) {
    for (const char* name : {"upright", "turned"}) {
        SCOPED_TRACE(name);
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
        sprite->setPosition(100, 50);
        sprite->setScale(2);  // covers 60..140 x 30..70
        std::vector<uint8_t> rgba = draw(sprite);
        ASSERT_FALSE(rgba.empty());
        expectColour(at(rgba, 75, 60), kRed, "top left");
        expectColour(at(rgba, 125, 60), kGreen, "top right");
        expectColour(at(rgba, 75, 40), kBlue, "bottom left");
        expectColour(at(rgba, 125, 40), kWhite, "bottom right");
        expectColour(at(rgba, 50, 50), Color4B(0, 0, 0, 255), "left of the sprite");
        Director::getInstance()->reset();
    }
}

// The texture coordinates of the rotated frame's corners, in the 64 x 64 texture.
TEST_F(SheetSpriteTest, RotatedFrameCornersSampleTheTurnedRegion) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned");
    ASSERT_NE(sprite, nullptr);
    const V3F_C4B_T2F_Quad& q = sprite->getQuad();
    const float left = 44 / 64.f, right = 64 / 64.f, top = 0, bottom = 40 / 64.f;
    // Upright top-left is the region's top-right corner; upright bottom-right its bottom-left.
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, right);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, top);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, right);
    EXPECT_FLOAT_EQ(q.tr.texCoords.v, bottom);
    EXPECT_FLOAT_EQ(q.bl.texCoords.u, left);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, top);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, left);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, bottom);
}

// A content size stretches the picture over it (drawn: the quadrants move with it), a trimmed
// frame keeps its place inside the stretched picture, and setSpriteFrame goes back to the
// frame's own size.
TEST_F(SheetSpriteTest, ContentSizeStretchesAndSetSpriteFrameResetsIt) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));  // the untrimmed size
    // The kept quadrant sits in the top-left quarter of the untrimmed picture.
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 0);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.y, 10);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.x, 20);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.y, 20);

    sprite->setContentSize(Size(160, 40));
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 0);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.y, 20);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.x, 80);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.y, 40);

    sprite->setSpriteFrame("upright");
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    sprite->setContentSize(Size(160, 80));
    sprite->setPosition(100, 50);  // covers 20..180 x 10..90
    std::vector<uint8_t> rgba = draw(sprite);
    ASSERT_FALSE(rgba.empty());
    expectColour(at(rgba, 30, 80), kRed, "stretched top left");
    expectColour(at(rgba, 170, 80), kGreen, "stretched top right");
    expectColour(at(rgba, 30, 20), kBlue, "stretched bottom left");
    expectColour(at(rgba, 170, 20), kWhite, "stretched bottom right");
}

// A ball is re-made with init() on a live sprite: the picture and the size go, the place in
// the tree and everything that moves it stay.
TEST_F(SheetSpriteTest, InitAgainClearsThePictureAndKeepsTheNode) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("upright");
    ASSERT_NE(sprite, nullptr);
    Scene* scene = Scene::createWithSize(Size(200, 100));
    scene->addChild(sprite, 7);
    Director::getInstance()->runWithScene(scene);
    Node* child = Node::create();
    sprite->addChild(child);
    sprite->setPosition(30, 40);
    sprite->setScale(1.5f);
    sprite->setRotation(45);
    sprite->setTag(12);
    sprite->runAction(RepeatForever::create(RotateBy::create(1, 90)));

    ASSERT_TRUE(sprite->init());
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size::ZERO);
    EXPECT_EQ(sprite->getPosition(), Vec2(30, 40));
    EXPECT_FLOAT_EQ(sprite->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 45);
    EXPECT_EQ(sprite->getTag(), 12);
    EXPECT_EQ(sprite->getLocalZOrder(), 7);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    ASSERT_EQ(sprite->getChildrenCount(), 1u);
    EXPECT_EQ(sprite->getChildren()[0], child);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(sprite->getParent(), scene);

    // Drawing an empty sprite emits nothing; a new frame brings the picture back.
    Director::getInstance()->mainLoop(1.f / 60);
    EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawnBatches(), 0);
    sprite->setSpriteFrame("turned");
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    Director::getInstance()->mainLoop(1.f / 60);
    EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawnBatches(), 1);
}

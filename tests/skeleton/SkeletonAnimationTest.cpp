// The drawing node: creation from files (the real bolt and broken files), tracks and their
// clocks, the bounding box in the parent's space, the per-frame update in a running scene and
// the quads it hands to the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SkeletonFixtures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonDataCache.h"

using skeleton::SkeletonAnimation;

namespace {

// The documented length of the bolt: from its base at the node's position along +y.
constexpr float BOLT_LENGTH = 512;

class SkeletonAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Director::getInstance()->reset(); }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::current().clear();
    }
};

SkeletonAnimation* createArm() {
    skeleton_fixtures::ArmFiles files = skeleton_fixtures::writeArm();
    return SkeletonAnimation::createWithJsonFile(files.json, files.atlas, 1.0f);
}

SkeletonAnimation* createBolt() {
    return SkeletonAnimation::createWithJsonFile("spine/shandian.json", "spine/shandian.atlas",
                                                 1.0f);
}

void expectRect(const engine::Rect& got, float x0, float y0, float x1, float y1) {
    EXPECT_NEAR(got.getMinX(), x0, 1e-3);
    EXPECT_NEAR(got.getMinY(), y0, 1e-3);
    EXPECT_NEAR(got.getMaxX(), x1, 1e-3);
    EXPECT_NEAR(got.getMaxY(), y1, 1e-3);
}

}  // namespace

TEST_F(SkeletonAnimationTest, TheBoltStandsOnItsBaseAndIsAsLongAsDocumented) {
    SkeletonAnimation* bolt = createBolt();
    ASSERT_NE(bolt, nullptr);
    EXPECT_TRUE(bolt->setAnimation(0, "shandian", true));
    bolt->update(0);
    engine::Rect box = bolt->getSkeletonBounds();
    EXPECT_NEAR(box.getMinY(), 0, 1e-3);
    EXPECT_NEAR(box.size.height, BOLT_LENGTH, 1e-3);
    EXPECT_NEAR(box.getMidX(), 0, 1e-3);  // centred on its axis
    // At the node's default transform the parent's box is the same.
    expectRect(bolt->getBoundingBox(), box.getMinX(), 0, box.getMaxX(), BOLT_LENGTH);
    // The crackle never changes the length: the board measures it once.
    for (int frame = 0; frame < 30; ++frame) {
        bolt->update(1 / 60.0f);
        EXPECT_NEAR(bolt->getSkeletonBounds().size.height, BOLT_LENGTH, 1e-3) << frame;
    }
    EXPECT_NE(bolt->getTrackTime(0), 0);  // looped, not stopped at the end
    EXPECT_LT(bolt->getTrackTime(0), 0.24 + 1e-6);
}

// Placed the way the board places a bolt (rotation from atan, vertical scale = distance over
// the box height), the bolt's tip lands on the victim.
TEST_F(SkeletonAnimationTest, TurnedAndStretchedTheTipReachesTheTarget) {
    const engine::Vec2 origin(360, 400);
    const engine::Vec2 victims[] = {{600, 400}, {500, 900}, {100, 1100}, {200, 150}, {620, 10}};
    for (const engine::Vec2& victim : victims) {
        SkeletonAnimation* bolt = createBolt();
        ASSERT_NE(bolt, nullptr);
        bolt->setAnimation(0, "shandian", true);
        bolt->update(0);
        const float h = bolt->getBoundingBox().size.height;
        const float dx = victim.x - origin.x, dy = victim.y - origin.y;
        float a = std::atan(dy / dx) * 180 / -static_cast<float>(M_PI);
        if (dx < 0) a += 180;
        bolt->setPosition(origin);
        bolt->setRotation(a + 90);
        bolt->setScaleY(std::hypot(dx, dy) / h);
        engine::Vec2 tip = bolt->getNodeToParentTransform().transformPoint(engine::Vec2(0, h));
        EXPECT_NEAR(tip.x, victim.x, 0.05) << victim.x << "," << victim.y;
        EXPECT_NEAR(tip.y, victim.y, 0.05) << victim.x << "," << victim.y;
    }
}

TEST_F(SkeletonAnimationTest, BoundingBoxFollowsPositionScaleAndRotationInTheParentsSpace) {
    SkeletonAnimation* arm = createArm();
    ASSERT_NE(arm, nullptr);
    // Skeleton space box: (2, -8) to (46, 8).
    expectRect(arm->getBoundingBox(), 2, -8, 46, 8);
    arm->setPosition(100, 200);
    arm->setScale(2);
    expectRect(arm->getBoundingBox(), 104, 184, 192, 216);
    // A quarter turn clockwise takes +x to -y: x in -8..8, y in -46..-2, then moved.
    arm->setScale(1);
    arm->setRotation(90);
    expectRect(arm->getBoundingBox(), 92, 154, 108, 198);
    // Showing nothing: an empty box at the position.
    arm->getSkeleton().slotAt(0).attachment = -1;
    arm->getSkeleton().slotAt(1).attachment = -1;
    expectRect(arm->getBoundingBox(), 100, 200, 100, 200);
}

TEST_F(SkeletonAnimationTest, TracksLoopOrHoldAndClearBackToTheSetupPose) {
    SkeletonAnimation* arm = createArm();
    ASSERT_NE(arm, nullptr);
    auto upperTurn = [&] { return arm->getSkeleton().boneAt(1).rotation; };

    ASSERT_TRUE(arm->setAnimation(0, "swing", true));
    EXPECT_EQ(arm->getAnimationName(0), "swing");
    arm->update(0.6f);
    arm->update(0.6f);  // 1.2 s into a 1 s loop
    EXPECT_NEAR(arm->getTrackTime(0), 0.2, 1e-6);
    EXPECT_NEAR(upperTurn(), 18, 1e-3);
    arm->update(-5);  // time never runs backwards
    EXPECT_NEAR(arm->getTrackTime(0), 0.2, 1e-6);

    ASSERT_TRUE(arm->setAnimation(0, "swing", false));  // restarts from 0
    EXPECT_NEAR(upperTurn(), 0, 1e-6);
    arm->update(0.25f);
    EXPECT_NEAR(upperTurn(), 22.5, 1e-3);  // posed at once, not on the next update
    arm->update(5);
    EXPECT_NEAR(upperTurn(), 90, 1e-3);
    EXPECT_EQ(arm->getSkeleton().getAttachment(1), nullptr);

    // A later track poses over an earlier one; an animation without the bone leaves it alone.
    ASSERT_TRUE(arm->setAnimation(1, "still", true));
    arm->update(0.1f);
    EXPECT_NEAR(upperTurn(), 90, 1e-3);
    arm->clearTrack(0);
    EXPECT_NEAR(upperTurn(), 0, 1e-6);
    EXPECT_EQ(arm->getSkeleton().getAttachment(1)->name, "bar");
    EXPECT_EQ(arm->getAnimationName(0), "");
    arm->clearTracks();
    EXPECT_EQ(arm->getAnimationName(1), "");
}

TEST_F(SkeletonAnimationTest, UnknownAnimationsAndTracksAreLoggedAndChangeNothing) {
    SkeletonAnimation* arm = createArm();
    ASSERT_NE(arm, nullptr);
    ASSERT_TRUE(arm->setAnimation(0, "swing", true));
    arm->update(0.5f);
    const struct {
        int track;
        const char* name;
        std::string message;
    } cases[] = {
        {0, "walk", "skeleton: " + skeleton_fixtures::folder() + "arm.json: no animation \"walk\""},
        {-1, "swing", "track -1 is not between 0 and"},
        {SkeletonAnimation::MAX_TRACKS, "swing", "is not between 0 and"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(arm->setAnimation(c.track, c.name, true));
        std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
        EXPECT_EQ(arm->getAnimationName(0), "swing");
        EXPECT_NEAR(arm->getTrackTime(0), 0.5, 1e-6);
    }
}

TEST_F(SkeletonAnimationTest, BrokenFilesGiveNoNodeAndALineNamingTheFile) {
    using skeleton_fixtures::writeText;
    skeleton_fixtures::ArmFiles arm = skeleton_fixtures::writeArm();
    skeleton_fixtures::writePng("small.png", 32, 32);
    const std::string broken = writeText("broken.json", "{ \"version\": 1, \"bones\": [ ");
    const std::string noTexture =
        writeText("no_texture.atlas",
                  "atlas 1\ntexture gone.png 64 32\nregion block 0 0 16 16\n"
                  "region bar 16 0 32 8\n");
    const std::string wrongSize =
        writeText("wrong_size.atlas",
                  "atlas 1\ntexture small.png 64 32\nregion block 0 0 16 16\n"
                  "region bar 16 0 32 8\n");
    const std::string folder = skeleton_fixtures::folder();
    const struct {
        std::string json, atlas, message;
    } cases[] = {
        {folder + "missing.json", arm.atlas, "missing.json: cannot open the skeleton file"},
        {arm.json, folder + "missing.atlas", "missing.atlas: cannot open the atlas file"},
        {broken, arm.atlas, "broken.json:1: not valid JSON"},
        {arm.json, noTexture, "no_texture.atlas: the texture gone.png cannot be loaded"},
        {arm.json, wrongSize,
         "wrong_size.atlas: the texture small.png is 32 x 32 pixels, the atlas says 64 x 32"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 1.0f), nullptr);
        std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("skeleton: "), std::string::npos) << logged;
        EXPECT_NE(logged.find(c.message), std::string::npos) << logged;
    }
}

TEST_F(SkeletonAnimationTest, BoltsShareOneDefinitionPerFileAndScale) {
    SkeletonAnimation* a = createBolt();
    SkeletonAnimation* b = createBolt();
    SkeletonAnimation* big =
        SkeletonAnimation::createWithJsonFile("spine/shandian.json", "spine/shandian.atlas", 2.0f);
    ASSERT_TRUE(a && b && big);
    EXPECT_EQ(&a->getSkeleton().getData(), &b->getSkeleton().getData());
    EXPECT_NE(&a->getSkeleton().getData(), &big->getSkeleton().getData());
    big->setAnimation(0, "shandian", true);
    big->update(0);
    EXPECT_NEAR(big->getSkeletonBounds().size.height, 2 * BOLT_LENGTH, 1e-3);
    // Each instance keeps its own pose.
    a->setAnimation(0, "shandian", true);
    a->update(0.07f);
    EXPECT_NE(a->getSkeleton().getAttachment(2), b->getSkeleton().getAttachment(2));
}

TEST_F(SkeletonAnimationTest, InTheRunningSceneItAdvancesEveryFrameUntilRemoved) {
    auto* director = engine::Director::getInstance();
    director->setDrawHook([](engine::Scene*) {});
    engine::Scene* scene = engine::Scene::createWithSize(engine::Size(720, 1280));
    director->runWithScene(scene);
    SkeletonAnimation* arm = createArm();
    ASSERT_NE(arm, nullptr);
    arm->setAnimation(0, "swing", true);
    arm->retain();
    scene->addChild(arm);
    for (int i = 0; i < 3; ++i) director->mainLoop(0.1f);
    EXPECT_NEAR(arm->getTrackTime(0), 0.3, 1e-5);
    EXPECT_NEAR(arm->getSkeleton().boneAt(1).rotation, 27, 1e-3);
    arm->removeFromParentAndCleanup(true);
    director->mainLoop(0.1f);
    EXPECT_NEAR(arm->getTrackTime(0), 0.3, 1e-5);
    arm->release();
}

// Without a GPU the renderer still transforms and batches: the quads it received cover exactly
// the bounding box, in one additive batch with premultiplied vertex colours.
TEST_F(SkeletonAnimationTest, TheBoltReachesTheRendererAsOneAdditiveBatchInsideItsBox) {
    SkeletonAnimation* bolt = createBolt();
    ASSERT_NE(bolt, nullptr);
    bolt->setAnimation(0, "shandian", true);
    bolt->update(0);
    bolt->setPosition(300, 200);
    bolt->setRotation(30);
    bolt->setScaleY(1.5f);
    engine::Renderer renderer;
    bolt->visit(&renderer, engine::Mat4::IDENTITY, 0);
    renderer.render();
    ASSERT_EQ(renderer.getDrawnBatches(), 1);
    const engine::Renderer::Batch& batch = renderer.getBatches()[0];
    EXPECT_EQ(batch.texture, bolt->getTexture());
    EXPECT_EQ(batch.blendFunc.src, engine::blend::ONE);
    EXPECT_EQ(batch.blendFunc.dst, engine::blend::ONE);
    EXPECT_EQ(batch.quadCount, 3u);  // glow, echo, core

    const auto& vertices = renderer.getVertices();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::V3F_C4B_T2F& v : vertices) {
        x0 = std::min(x0, v.vertices.x);
        y0 = std::min(y0, v.vertices.y);
        x1 = std::max(x1, v.vertices.x);
        y1 = std::max(y1, v.vertices.y);
        EXPECT_LE(v.colors.r, v.colors.a);  // premultiplied
        EXPECT_LE(v.colors.b, v.colors.a);
    }
    expectRect(bolt->getBoundingBox(), x0, y0, x1, y1);
    // The glow is drawn first with its slot colour 6f8cff at alpha 0x90, premultiplied.
    EXPECT_EQ(vertices[0].colors.a, 0x90);
    EXPECT_NEAR(vertices[0].colors.b, 0x90, 1);
    EXPECT_NEAR(vertices[0].colors.r, 0x6f * 0x90 / 255, 1);
}

// Batching of render commands, checked on the CPU: the order of draw calls, what goes into
// each, and the world-space vertices the renderer builds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"

using namespace engine;

namespace {

V3F_C4B_T2F_Quad unitQuad(float w, float h) {
    V3F_C4B_T2F_Quad q;
    q.bl.vertices = {0, 0, 0};
    q.br.vertices = {w, 0, 0};
    q.tl.vertices = {0, h, 0};
    q.tr.vertices = {w, h, 0};
    return q;
}

struct Scene {
    Texture2D sheet, font, other;
    V3F_C4B_T2F_Quad ball = unitQuad(40, 40);
    V3F_C4B_T2F_Quad glyphs[3] = {unitQuad(8, 10), unitQuad(8, 10), unitQuad(8, 10)};
    std::vector<QuadCommand> commands = std::vector<QuadCommand>(1000);
    size_t used = 0;

    QuadCommand& add(Renderer& r, float z, Texture2D* t, const V3F_C4B_T2F_Quad* q, size_t n,
                     float x, float y, BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED) {
        QuadCommand& c = commands[used++];
        c.init(z, t, nullptr, blend, q, n, Mat4::translation(x, y, 0), 0);
        r.addCommand(&c);
        return c;
    }
};

}  // namespace

TEST(RendererBatch, SpritesOfOneSheetWithTheirLabelsNeedTwoDrawCalls) {
    Renderer renderer;
    Scene s;
    // 200 balls on a grid, each followed by its label in its middle (as a child would be).
    for (int i = 0; i < 200; ++i) {
        float x = (i % 20) * 45.f, y = (i / 20) * 45.f;
        s.add(renderer, 0, &s.sheet, &s.ball, 1, x, y);
        s.add(renderer, 0, &s.font, s.glyphs, 3, x + 8, y + 15);
    }
    renderer.render();
    ASSERT_EQ(renderer.getDrawnBatches(), 2);
    EXPECT_EQ(renderer.getBatches()[0].texture, &s.sheet);
    EXPECT_EQ(renderer.getBatches()[0].quadCount, 200u);
    EXPECT_EQ(renderer.getBatches()[1].texture, &s.font);
    EXPECT_EQ(renderer.getBatches()[1].quadCount, 600u);
    EXPECT_EQ(renderer.getDrawnVertices(), 800u * 4);
    EXPECT_EQ(renderer.getQueuedCommandCount(), 0u);
}

// Whether a command of the first texture may join the first batch depends only on whether it
// overlaps what was drawn between.
TEST(RendererBatch, ATextureChangeSplitsABatchWhereTheQuadsOverlap) {
    struct Case {
        float thirdX;
        int batches;
    } cases[] = {{20, 3}, {100, 2}, {40, 2}};  // 40: edges touch only
    for (const Case& c : cases) {
        Renderer renderer;
        Scene s;
        s.add(renderer, 0, &s.sheet, &s.ball, 1, 0, 0);
        s.add(renderer, 0, &s.other, &s.ball, 1, 0, 0);
        s.add(renderer, 0, &s.sheet, &s.ball, 1, c.thirdX, 0);
        renderer.render();
        ASSERT_EQ(renderer.getDrawnBatches(), c.batches) << "third quad at x " << c.thirdX;
        const auto& last = renderer.getBatches().back();
        EXPECT_EQ(last.texture, c.batches == 3 ? &s.sheet : &s.other);
    }
}

TEST(RendererBatch, CommandsAreDrawnByGlobalOrderThenArrival) {
    Renderer renderer;
    Scene s;
    Texture2D t[5];
    // Overlapping quads, so no reordering by batching can hide a wrong order.
    const float orders[5] = {2, -1, 0, 2, -1};
    for (int i = 0; i < 5; ++i) s.add(renderer, orders[i], &t[i], &s.ball, 1, 0, 0);
    renderer.render();
    ASSERT_EQ(renderer.getDrawnBatches(), 5);
    const int expected[5] = {1, 4, 2, 0, 3};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(renderer.getBatches()[i].texture, &t[expected[i]]) << i;
}

TEST(RendererBatch, BlendFunctionAndProgramStatePartOfTheBatchKey) {
    Renderer renderer;
    Scene s;
    s.add(renderer, 0, &s.sheet, &s.ball, 1, 0, 0, BlendFunc::ALPHA_PREMULTIPLIED);
    s.add(renderer, 0, &s.sheet, &s.ball, 1, 0, 0, BlendFunc::ADDITIVE);
    s.add(renderer, 0, &s.sheet, &s.ball, 1, 0, 0, BlendFunc::ADDITIVE);
    s.add(renderer, 0, &s.sheet, &s.ball, 1, 0, 0, BlendFunc::ALPHA_PREMULTIPLIED);
    renderer.render();
    ASSERT_EQ(renderer.getDrawnBatches(), 3);
    EXPECT_EQ(renderer.getBatches()[1].blendFunc, BlendFunc::ADDITIVE);
    EXPECT_EQ(renderer.getBatches()[1].quadCount, 2u);
    EXPECT_EQ(renderer.getBatches()[2].blendFunc, BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST(RendererBatch, CustomCommandsKeepTheirPlaceAndStopBatching) {
    Renderer renderer;
    Scene s;
    CustomCommand custom;
    custom.init(0);
    s.add(renderer, 0, &s.sheet, &s.ball, 1, 0, 0);
    renderer.addCommand(&custom);
    s.add(renderer, 0, &s.sheet, &s.ball, 1, 500, 500);  // far away, still after the custom
    renderer.render();
    ASSERT_EQ(renderer.getDrawnBatches(), 3);
    EXPECT_EQ(renderer.getBatches()[1].custom, &custom);
}

TEST(RendererBatch, VerticesAreTakenToWorldSpaceWithTheCommandTransform) {
    Renderer renderer;
    Texture2D texture;
    V3F_C4B_T2F_Quad q = unitQuad(10, 20);
    q.tr.colors = Color4B(1, 2, 3, 4);
    q.tr.texCoords = {0.25f, 0.75f};
    QuadCommand c;
    // Scale by 2, turn a quarter counter-clockwise, then move to (100, 50).
    Mat4 m =
        Mat4::translation(100, 50, 0) * Mat4::rotationZ(3.14159265f / 2) * Mat4::scale(2, 2, 1);
    c.init(0, &texture, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &q, 1, m, 0);
    renderer.addCommand(&c);
    renderer.render();
    const auto& v = renderer.getVertices();
    ASSERT_EQ(v.size(), 4u);
    // Order tl, bl, tr, br. tr (10, 20) -> scaled (20, 40) -> turned (-40, 20) -> (60, 70).
    EXPECT_NEAR(v[2].vertices.x, 60, 1e-3);
    EXPECT_NEAR(v[2].vertices.y, 70, 1e-3);
    EXPECT_EQ(v[2].colors, Color4B(1, 2, 3, 4));
    EXPECT_EQ(v[2].texCoords.u, 0.25f);
    EXPECT_NEAR(v[1].vertices.x, 100, 1e-3);  // bl stays on the origin
    EXPECT_NEAR(v[1].vertices.y, 50, 1e-3);
}

TEST(RendererBatch, EachFrameStartsAfreshAndEmptyCommandsDrawNothing) {
    Renderer renderer;
    Scene s;
    s.add(renderer, 0, &s.sheet, &s.ball, 1, 0, 0);
    s.add(renderer, 0, &s.other, &s.ball, 0, 0, 0);  // no quads
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 0);
    EXPECT_EQ(renderer.getDrawnVertices(), 0u);
}

TEST(RendererBatch, MatrixStackPushesLoadsAndPops) {
    Renderer renderer;
    ASSERT_EQ(renderer.getMatrixStackDepth(), 1u);
    renderer.pushMatrix();
    renderer.loadMatrix(Mat4::translation(1, 2, 3));
    renderer.pushMatrix();
    EXPECT_EQ(renderer.getMatrix(), Mat4::translation(1, 2, 3));
    renderer.loadMatrix(Mat4::scale(2, 2, 2));
    renderer.popMatrix();
    EXPECT_EQ(renderer.getMatrix(), Mat4::translation(1, 2, 3));
    renderer.popMatrix();
    renderer.popMatrix();  // the bottom stays
    EXPECT_EQ(renderer.getMatrixStackDepth(), 1u);
    EXPECT_TRUE(renderer.getMatrix().isIdentity());
}

// Turned quads have loose boxes: a neighbour whose box meets a turned quad but whose quad does
// not may still join the earlier batch; one that really overlaps may not.
TEST(RendererBatch, OverlapIsDecidedByTheQuadsNotTheirBoxes) {
    struct Case {
        float thirdX;
        int batches;
    } cases[] = {{52, 2}, {40, 3}};
    for (const Case& c : cases) {
        Renderer renderer;
        Scene s;
        // A 40 x 40 quad turned 45 degrees about its centre at (20, 20): its box reaches x 48.3,
        // its right corner sits at (48.3, 20).
        Mat4 turned = Mat4::translation(20, 20, 0) * Mat4::rotationZ(3.14159265f / 4) *
                      Mat4::translation(-20, -20, 0);
        s.add(renderer, 0, &s.sheet, &s.ball, 1, 0, 0);
        QuadCommand& middle = s.commands[s.used++];
        middle.init(0, &s.other, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &s.ball, 1, turned, 0);
        renderer.addCommand(&middle);
        // A small quad at the box's top-right corner region (outside the turned quad) or on it.
        V3F_C4B_T2F_Quad small = unitQuad(6, 6);
        QuadCommand& third = s.commands[s.used++];
        third.init(0, &s.sheet, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &small, 1,
                   Mat4::translation(c.thirdX - 10, 36, 0), 0);
        renderer.addCommand(&third);
        renderer.render();
        EXPECT_EQ(renderer.getDrawnBatches(), c.batches) << "small quad at x " << c.thirdX;
    }
}

// Real GL frames through the headless view: quad batches drawn and read back pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/view/GLViewHeadless.h"

using namespace engine;

namespace {

V3F_C4B_T2F_Quad rectQuad(float x, float y, float w, float h, Color4B c) {
    V3F_C4B_T2F_Quad q;
    q.bl = {{x, y, 0}, c, {0, 1}};
    q.br = {{x + w, y, 0}, c, {1, 1}};
    q.tl = {{x, y + h, 0}, c, {0, 0}};
    q.tr = {{x + w, y + h, 0}, c, {1, 0}};
    return q;
}

struct Pixel {
    uint8_t r, g, b, a;
};

Pixel at(const std::vector<uint8_t>& rgba, int width, int x, int yFromBottom, int height) {
    const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - yFromBottom) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(RendererDraw, QuadsOfTwoTexturesLandWhereTheirTransformsPutThem) {
    GLViewHeadless* view = GLViewHeadless::create(64, 32);
    ASSERT_NE(view, nullptr);
    view->retain();
    view->makeCurrent();
    view->applyViewport();

    const uint8_t white[4] = {255, 255, 255, 255};
    Texture2D whiteTex, halfTex;
    ASSERT_TRUE(whiteTex.initWithData(white, 1, 1, true));
    const uint8_t half[4] = {128, 128, 128, 128};  // premultiplied 50 % white
    ASSERT_TRUE(halfTex.initWithData(half, 1, 1, true));

    Renderer renderer;
    renderer.initGL();
    renderer.setProjectionMatrix(view->getProjection());
    renderer.clearScreen(Color4F(0, 0, 0, 1));

    V3F_C4B_T2F_Quad red = rectQuad(0, 0, 10, 10, Color4B(255, 0, 0, 255));
    V3F_C4B_T2F_Quad blue = rectQuad(0, 0, 10, 10, Color4B(0, 0, 255, 255));
    QuadCommand a, b, c;
    a.init(0, &whiteTex, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &red, 1,
           Mat4::translation(5, 5, 0), 0);
    b.init(0, &halfTex, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &blue, 1,
           Mat4::translation(40, 10, 0), 0);
    // Drawn over a with 50 % premultiplied blue.
    c.init(1, &halfTex, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &blue, 1,
           Mat4::translation(5, 5, 0), 0);
    renderer.addCommand(&c);
    renderer.addCommand(&a);
    renderer.addCommand(&b);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 2);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(view->readPixels(rgba, w, h));
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 32);
    Pixel mixed = at(rgba, w, 10, 10, h);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_NEAR(mixed.b, 128, 2);
    Pixel dimBlue = at(rgba, w, 45, 15, h);
    EXPECT_EQ(dimBlue.r, 0);
    EXPECT_NEAR(dimBlue.b, 128, 2);
    Pixel outside = at(rgba, w, 30, 25, h);
    EXPECT_EQ(outside.r + outside.g + outside.b, 0);
    view->release();
    AutoreleasePool::current().clear();
}

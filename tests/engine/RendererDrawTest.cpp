// Real GL frames through the headless view: quad batches drawn and read back pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "RenderFixtures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/view/GLViewHeadless.h"

using namespace engine;

namespace {

// The v coordinate is 0 along the top edge and 1 along the bottom, so the first row of the texture
// shows at the top of the quad although y grows upwards. All four corners share one colour, which
// tints the texture evenly.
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

// Reads one pixel by a y counted from the bottom, while the rows in rgba run top-down. In a 64 x
// 32 frame, (10, 10) lies in row 32 - 1 - 10 = 21, at byte (21 * 64 + 10) * 4 = 5416. The
// coordinates must lie inside the frame.
Pixel at(const std::vector<uint8_t>& rgba, int width, int x, int yFromBottom, int height) {
    const uint8_t* p = &rgba[(static_cast<size_t>(height - 1 - yFromBottom) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(RendererDraw, QuadsOfTwoTexturesLandWhereTheirTransformsPutThem) {
    GLViewHeadless* view = GLViewHeadless::create(64, 32);
    ASSERT_NE(view, nullptr);
    // The test's own reference, given back by the release() at the end.
    view->retain();
    // The context has to be current before the textures and the renderer set up their GL state.
    view->makeCurrent();
    view->applyViewport();

    // With a single texel, any texture coordinate samples the same colour, so the results below
    // depend only on placement, tint and blending.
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
    // Covers x 40..50 and y 10..20, clear of the other two quads.
    b.init(0, &halfTex, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &blue, 1,
           Mat4::translation(40, 10, 0), 0);
    // Drawn over a with 50 % premultiplied blue.
    c.init(1, &halfTex, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &blue, 1,
           Mat4::translation(5, 5, 0), 0);
    // Added first on purpose: c has the higher order value and must still be drawn after a, which
    // it overlaps exactly.
    renderer.addCommand(&c);
    renderer.addCommand(&a);
    renderer.addCommand(&b);
    renderer.render();
    // Sorted, the commands run a, b, c. The last two share texture and blend mode and merge into
    // one batch, so three commands take two draws. In the order of adding, a would separate c from
    // b.
    EXPECT_EQ(renderer.getDrawnBatches(), 2);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(view->readPixels(rgba, w, h));
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 32);
    // Here c lies over a: the source is (0, 0, 128) with alpha 128, so red keeps 255 * (1 - 128 /
    // 255) = 127 and blue becomes 128. If a were drawn last, the pixel would be pure red.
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

// A known scene on a 100 x 80 frame with a 200 x 160 design (scale 0.5): a red colour
// rectangle and a picture loaded from a PNG, read back pixel by pixel.
TEST(RendererDraw, ColourRectangleAndPictureAppearAtTheirDesignPlaces) {
    GLViewHeadless* view = GLViewHeadless::create(100, 80);
    ASSERT_NE(view, nullptr);
    view->retain();
    // Both axes shrink by the same factor, 200 / 100 = 160 / 80 = 2, so the design fills the frame
    // without borders.
    view->setDesignResolutionSize(200, 160, ResolutionPolicy::SHOW_ALL);
    view->makeCurrent();
    view->applyViewport();

    // 4 x 4 picture: green on the left half, half-transparent blue on the right.
    std::string png = render_fixtures::writePng("quarters.png", 4, 4, [](int x, int) {
        return x < 2 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 255, 128);
    });
    Texture2D* picture = TextureCache::getInstance()->addImage(png);
    ASSERT_NE(picture, nullptr);
    // A second load of the same path returns the same texture object.
    EXPECT_EQ(TextureCache::getInstance()->addImage(png), picture);
    // The right half is stored as blue 255 with alpha 128 and becomes blue 128 once premultiplied,
    // which is what the blend mode used below expects.
    EXPECT_TRUE(picture->hasPremultipliedAlpha());

    Renderer renderer;
    renderer.initGL();
    renderer.setProjectionMatrix(view->getProjection());
    renderer.clearScreen(Color4F(0, 0, 0, 1));
    // Design rectangle (20, 40) to (80, 70): frame pixels (10, 20) to (40, 35).
    renderer.addColorQuad(0, Size(60, 30), Color4B(255, 0, 0, 255), BlendFunc::ALPHA_PREMULTIPLIED,
                          Mat4::translation(20, 40, 0), 0);
    V3F_C4B_T2F_Quad q = rectQuad(0, 0, 40, 40, Color4B::WHITE);
    QuadCommand pictureCommand;
    pictureCommand.init(0, picture, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &q, 1,
                        Mat4::translation(120, 80, 0), 0);  // frame (60, 40) to (80, 60)
    renderer.addCommand(&pictureCommand);
    renderer.render();
    // The pixels are read after the swap, so the finished frame has to remain readable.
    view->swapBuffers();

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(view->readPixels(rgba, w, h));
    // Most probes sit just inside or just outside an edge. The red rectangle spans x 10..40 and y
    // 20..35, so (11, 21) is red while (9, 21), (11, 36) and (41, 30) are background. The picture
    // changes from green to blue at x = 70, between the probes at 63 and 77.
    struct Probe {
        int x, y;
        Pixel expected;
    } probes[] = {
        {11, 21, {255, 0, 0, 255}}, {39, 34, {255, 0, 0, 255}}, {9, 21, {0, 0, 0, 255}},
        {11, 36, {0, 0, 0, 255}},   {41, 30, {0, 0, 0, 255}},   {63, 50, {0, 255, 0, 255}},
        {77, 50, {0, 0, 128, 255}}, {85, 50, {0, 0, 0, 255}},
    };
    for (const Probe& p : probes) {
        Pixel got = at(rgba, w, p.x, p.y, h);
        EXPECT_NEAR(got.r, p.expected.r, 2) << p.x << "," << p.y;
        EXPECT_NEAR(got.g, p.expected.g, 2) << p.x << "," << p.y;
        EXPECT_NEAR(got.b, p.expected.b, 2) << p.x << "," << p.y;
    }

    std::string shot = render_fixtures::folder() + "shot.png";
    ASSERT_TRUE(view->saveScreenshot(shot));
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(shot));
    EXPECT_EQ(saved.getWidth(), 100);
    // The pixel 20 from the left and 25 from the bottom, inside the red rectangle: row 54, byte
    // (54 * 100 + 20) * 4 = 21680.
    const uint8_t* red = saved.getData() + ((80 - 1 - 25) * 100 + 20) * 4;  // top-down rows
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    view->release();
    AutoreleasePool::current().clear();
}

TEST(RendererDraw, MissingOrUndecodablePicturesGiveNoTextureAndNameTheFile) {
    std::string garbage = render_fixtures::writeText("garbage.png", "not a picture at all");
    struct Case {
        std::string path, reason;
    } cases[] = {{render_fixtures::folder() + "nowhere.png", "cannot open"},
                 {garbage, "cannot decode"},
                 {render_fixtures::writeText("empty.png", ""), "empty"}};
    // Each failure is captured separately, so a message from one case cannot satisfy the checks of
    // the next.
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(TextureCache::getInstance()->addImage(c.path), nullptr);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.path), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

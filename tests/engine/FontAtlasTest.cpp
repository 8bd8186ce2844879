// TTF glyphs through FreeType into the atlas, drawn in a real GL frame and read back.
#include <gtest/gtest.h>

#include <vector>

#include "RenderFixtures.h"
#include "engine/2d/FontAtlas.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/view/GLViewHeadless.h"

using namespace engine;

namespace {
// Installed by scripts/packages.txt (fonts-comfortaa).
const char* kFontFile = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
}  // namespace

TEST(FontAtlas, RegisteredNameAndPathShareOneAtlasOfRenderedGlyphs) {
    GLViewHeadless* view = GLViewHeadless::create(64, 64);
    ASSERT_NE(view, nullptr);
    // Holds the view until the matching release at the end of the test.
    view->retain();
    // The context has to be current before the atlas makes its texture and the renderer sets up
    // its GL state.
    view->makeCurrent();
    view->applyViewport();

    FontAtlas::registerFont("test-bold", kFontFile);
    FontAtlas* atlas = FontAtlas::getOrCreate("test-bold", 40);
    ASSERT_NE(atlas, nullptr);
    // Atlases are shared by font file and size: the registered name and the path lead to the same
    // object, while size 20 gets another.
    EXPECT_EQ(FontAtlas::getOrCreate(kFontFile, 40), atlas);
    EXPECT_NE(FontAtlas::getOrCreate(kFontFile, 20), atlas);
    EXPECT_EQ(atlas->getFontSize(), 40);
    EXPECT_GE(atlas->getLineHeight(), 40);

    // Glyphs have to be prepared before getGlyph() can return them; it does not render on demand,
    // as the null for 'Q' shows.
    atlas->prepareGlyphs(U"H H");
    const FontGlyph* h = atlas->getGlyph('H');
    const FontGlyph* space = atlas->getGlyph(' ');
    ASSERT_NE(h, nullptr);
    ASSERT_NE(space, nullptr);
    EXPECT_GT(h->width, 10);
    EXPECT_GT(h->height, 20);
    EXPECT_GT(h->xAdvance, h->width);
    // A space has nothing to draw but still moves the pen.
    EXPECT_EQ(space->width, 0);
    EXPECT_GT(space->xAdvance, 0);
    EXPECT_EQ(atlas->getGlyph('Q'), nullptr);  // not prepared yet

    // Draw the H's atlas rectangle stretched over the frame in red: its middle bar is covered.
    Texture2D* t = atlas->getTexture();
    // Turns the glyph's pixel rectangle into texture coordinates from 0 to 1.
    float u1 = h->x / t->getPixelsWide(), u2 = (h->x + h->width) / t->getPixelsWide();
    float v1 = h->y / t->getPixelsHigh(), v2 = (h->y + h->height) / t->getPixelsHigh();
    Color4B red(255, 0, 0, 255);
    V3F_C4B_T2F_Quad q;
    // The top corners take the smaller v, since the glyph's top row comes first in the atlas,
    // while y grows upwards in the frame.
    q.tl = {{0, 64, 0}, red, {u1, v1}};
    q.bl = {{0, 0, 0}, red, {u1, v2}};
    q.tr = {{64, 64, 0}, red, {u2, v1}};
    q.br = {{64, 0, 0}, red, {u2, v2}};
    Renderer renderer;
    renderer.initGL();
    renderer.setProjectionMatrix(view->getProjection());
    renderer.clearScreen(Color4F(0, 0, 0, 1));
    QuadCommand command;
    command.init(0, t, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, &q, 1, Mat4(), 0);
    // The command is handed over by address and was given the address of the quad, so both locals
    // must live until render() has returned.
    renderer.addCommand(&command);
    renderer.render();
    std::vector<uint8_t> rgba;
    int w = 0, hgt = 0;
    ASSERT_TRUE(view->readPixels(rgba, w, hgt));
    // Four bytes per pixel, red first, rows counted from the top: (32, 32) in the 64 wide frame is
    // byte (32 * 64 + 32) * 4 = 8320.
    auto redAt = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * w + x) * 4]; };
    EXPECT_GT(redAt(32, 32), 200);  // the bar of the H
    EXPECT_GT(redAt(3, 10), 200);   // its left stem
    EXPECT_LT(redAt(32, 5), 50);    // the gap above the bar
    view->release();
    // Empties the pool here, so that objects waiting in it do not linger into a later test.
    AutoreleasePool::current().clear();
}

TEST(FontAtlas, MissingOrBrokenFontFilesAreNamedAndGiveNoAtlas) {
    std::string notAFont = render_fixtures::writeText("broken.ttf", "definitely not a font");
    struct Case {
        std::string file, reason;
    } cases[] = {{render_fixtures::folder() + "absent.ttf", "cannot open"},
                 {notAFont, "not a font"}};
    // The first file was never written and the second opens but holds plain text, so the log has
    // to tell the two reasons apart.
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(FontAtlas::getOrCreate(c.file, 24), nullptr);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.file), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

// Labels: where the glyphs of a bitmap font land (pen, offsets, kerning, lines, alignment,
// relative font size, new strings), and TTF text drawn and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RenderFixtures.h"
#include "engine/2d/Label.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLViewHeadless.h"

using namespace engine;

namespace {

// A font made at size 32: 'A' and 'B' with their own offsets and advances, kerning A-B of -2.
std::string writeFont() {
    render_fixtures::writePng("label glyphs.png", 64, 64, [](int, int) { return Color4B::WHITE; });
    return render_fixtures::writeText(
        "label.fnt",
        "info face=\"T\" size=32\n"
        "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1\n"
        "page id=0 file=\"label glyphs.png\"\n"
        "chars count=3\n"
        "char id=65 x=0 y=0 width=10 height=20 xoffset=1 yoffset=5 xadvance=12\n"
        "char id=66 x=16 y=0 width=8 height=22 xoffset=0 yoffset=4 xadvance=10\n"
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6\n"
        "kernings count=1\n"
        "kerning first=65 second=66 amount=-2\n");
}

struct Box {
    float x1, y1, x2, y2;
};

Box boxOf(const V3F_C4B_T2F_Quad& q) {
    return {q.bl.vertices.x, q.bl.vertices.y, q.tr.vertices.x, q.tr.vertices.y};
}

void expectBox(const Box& got, const Box& want, const char* what) {
    EXPECT_FLOAT_EQ(got.x1, want.x1) << what;
    EXPECT_FLOAT_EQ(got.y1, want.y1) << what;
    EXPECT_FLOAT_EQ(got.x2, want.x2) << what;
    EXPECT_FLOAT_EQ(got.y2, want.y2) << what;
}

class LabelLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { _font = writeFont(); }
    void TearDown() override { AutoreleasePool::current().clear(); }
    std::string _font;
};

}  // namespace

// Pen at 0; each glyph at pen + xoffset, its top yoffset below the line's top; the pen moves
// by the advance, and a kerning pair moves the second glyph.
TEST_F(LabelLayoutTest, GlyphsSitAtPenPlusOffsetsWithKerning) {
    Label* label = Label::createWithBMFont(_font, "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(label->getContentSize(), Size(12 - 2 + 10, 40));
    ASSERT_EQ(label->getQuads().size(), 2u);
    expectBox(boxOf(label->getQuads()[0]), {1, 15, 11, 35}, "A");
    expectBox(boxOf(label->getQuads()[1]), {10, 14, 18, 36}, "B");
    // 'B' samples its own rectangle of the 64 x 64 page.
    EXPECT_FLOAT_EQ(label->getQuads()[1].tl.texCoords.u, 16 / 64.f);
    EXPECT_FLOAT_EQ(label->getQuads()[1].br.texCoords.u, 24 / 64.f);
    EXPECT_FLOAT_EQ(label->getQuads()[1].br.texCoords.v, 22 / 64.f);
}

// Lines stack one line height apart; each is placed in the widest line's box.
TEST_F(LabelLayoutTest, AlignmentPlacesShorterLinesInTheBox) {
    const struct {
        TextHAlignment alignment;
        float secondLineX;  // left edge of the second line's 'A' (xoffset 1)
    } cases[] = {
        {TextHAlignment::LEFT, 1},
        {TextHAlignment::CENTER, 1 + (20 - 12) / 2.f},
        {TextHAlignment::RIGHT, 1 + (20 - 12)},
    };
    for (const auto& c : cases) {
        Label* label = Label::createWithBMFont(_font, "AB\nA", c.alignment);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), Size(20, 80));
        ASSERT_EQ(label->getQuads().size(), 3u);
        Box second = boxOf(label->getQuads()[2]);
        EXPECT_FLOAT_EQ(second.x1, c.secondLineX) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(second.y2, 40 - 5.f) << "the second line starts one line lower";
        Box first = boxOf(label->getQuads()[0]);
        EXPECT_FLOAT_EQ(first.y2, 80 - 5.f);
    }
}

// A font size is relative to the size the font was made at: everything scales by it.
TEST_F(LabelLayoutTest, FontSizeScalesTheLayoutRelativeToTheFontsOwnSize) {
    Label* label = Label::createWithBMFont(_font, "AB");
    ASSERT_NE(label, nullptr);
    label->setBMFontSize(48);  // 1.5 x the font's 32
    EXPECT_EQ(label->getContentSize(), Size(30, 60));
    expectBox(boxOf(label->getQuads()[1]), {15, 21, 27, 54}, "B at 1.5");
    label->setBMFontSize(0);  // back to the font's own size
    EXPECT_EQ(label->getContentSize(), Size(20, 40));
}

// A new string lays out again; unknown characters take no room; wrapping breaks at a space.
TEST_F(LabelLayoutTest, SetStringLaysOutTheNewTextAndWrapsAtSpaces) {
    Label* label = Label::createWithBMFont(_font, "A");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(12, 40));
    label->setString("BAB");
    EXPECT_EQ(label->getString(), "BAB");
    ASSERT_EQ(label->getQuads().size(), 3u);
    EXPECT_EQ(label->getContentSize(), Size(10 + 12 + (10 - 2), 40));
    label->setString("AzA");  // no 'z' in the font
    EXPECT_EQ(label->getQuads().size(), 2u);
    EXPECT_EQ(label->getContentSize(), Size(24, 40));
    label->setString("");
    EXPECT_TRUE(label->getQuads().empty());
    EXPECT_EQ(label->getContentSize(), Size(0, 40));

    label->setMaxLineWidth(30);
    label->setString("AB AB");  // 20 + 6 + 20 does not fit 30: two lines
    EXPECT_EQ(label->getContentSize(), Size(20, 80));
    EXPECT_EQ(label->getQuads().size(), 4u);
}

// TTF text through FreeType: white glyphs where the text is, tinted by the text colour,
// nothing outside the label's box, and a longer text is wider.
TEST(TtfLabel, TextIsDrawnInsideItsBoxInItsColour) {
    Director::getInstance()->reset();
    // The context first: the glyph atlas made without one would stay layout-only.
    GLViewHeadless* view = GLViewHeadless::create(200, 100);
    ASSERT_NE(view, nullptr);
    Director::getInstance()->setOpenGLView(view);
    const std::string font = "font/856-CAI978.TTF";
    Label* narrow = Label::createWithTTF("iii", font, 41);
    Label* wide = Label::createWithTTF("WWW", font, 41);
    ASSERT_NE(narrow, nullptr) << "the build's TTF font is missing";
    ASSERT_NE(wide, nullptr);
    EXPECT_GT(wide->getContentSize().width, narrow->getContentSize().width * 1.5f);
    EXPECT_EQ(wide->getContentSize().height, narrow->getContentSize().height);

    Scene* scene = Scene::createWithSize(Size(200, 100));
    wide->setPosition(100, 50);
    wide->setTextColor(Color4B(255, 64, 0, 255));
    scene->addChild(wide);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.f / 60);
    EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawnBatches(), 1);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(view->readPixels(rgba, w, h));
    const Rect box = wide->getBoundingBox();
    int inside = 0, outside = 0, wrongColour = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            if (p[0] < 128) continue;  // background or faint edges
            const float worldY = static_cast<float>(h - 1 - y);
            bool in = x >= box.origin.x - 1 && x <= box.origin.x + box.size.width + 1 &&
                      worldY >= box.origin.y - 1 && worldY <= box.origin.y + box.size.height + 1;
            (in ? inside : outside)++;
            if (p[1] > p[0] / 2 || p[2] > 16) ++wrongColour;
        }
    EXPECT_GT(inside, 200) << "three W's at 41 pt cover some hundreds of pixels";
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(wrongColour, 0) << "glyphs take the text colour (255, 64, 0)";
    Director::getInstance()->reset();
}

// The .fnt reader: what a well-formed font gives, and broken lines refused with the file and
// line named.
#include <gtest/gtest.h>

#include "RenderFixtures.h"
#include "engine/2d/BMFontConfiguration.h"
#include "engine/renderer/Texture2D.h"

using namespace engine;

namespace {

const std::string kHeader =
    "info face=\"Ball\" size=32 bold=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"ball font.png\"\n"
    "chars count=2\n";

}  // namespace

// Besides the plain values this covers what the reader must tolerate: runs of spaces between
// fields, one CRLF line among LF lines, an empty line, and an unknown tag at the end, which is
// skipped instead of refused.
TEST(BMFontParser, WellFormedFontGivesGlyphsKerningAndMetrics) {
    std::string text =
        kHeader +
        "char id=49 x=2 y=3 width=10 height=20 xoffset=-1 yoffset=4 xadvance=12 "
        "page=0 chnl=15\n"
        "char id=65   x=20 y=0 width=14 height=22 xoffset=0 yoffset=2 xadvance=15\r\n"
        "\n"
        "kernings count=1\n"
        "kerning first=49 second=65 amount=-2\n"
        "future tag=1\n";
    auto font = BMFontConfiguration::parse(text, "ok.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getFontSize(), 32);
    EXPECT_EQ(font->getLineHeight(), 40);
    EXPECT_EQ(font->getBase(), 30);
    // The file name contains a space, so the quoted value has to be read as a whole and not split
    // at blanks.
    EXPECT_EQ(font->getPageFile(), "ball font.png");
    EXPECT_EQ(font->getGlyphCount(), 2u);
    // Glyphs are looked up by character code: id=49 in the text is '1' and id=65 is 'A'.
    const FontGlyph* one = font->getGlyph('1');
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->x, 2);
    EXPECT_EQ(one->y, 3);
    EXPECT_EQ(one->width, 10);
    EXPECT_EQ(one->height, 20);
    EXPECT_EQ(one->xOffset, -1);
    EXPECT_EQ(one->yOffset, 4);
    EXPECT_EQ(one->xAdvance, 12);
    EXPECT_EQ(font->getGlyph('Z'), nullptr);
    EXPECT_EQ(font->getKerning('1', 'A'), -2);
    // Kerning depends on the order of the pair. Only 49 then 65 was given, so the reversed pair
    // falls back to 0.
    EXPECT_EQ(font->getKerning('A', '1'), 0);
}

TEST(BMFontParser, FontsAsTheToolsExportThemAreRead) {
    // A byte-order mark, CRLF line ends, the quote glyph written letter=""", a space glyph
    // and the tools' fallback glyph of id -1.
    const std::string text =
        "\xEF\xBB\xBFinfo face=\"Ball Sans\" size=-32 bold=0 charset=\"\" unicode=1\r\n"
        "common lineHeight=38 base=30 scaleW=64 scaleH=64 pages=1 packed=0\r\n"
        "page id=0 file=\"ball.png\"\r\n"
        "chars count=4\r\n"
        "char id=-1 x=0 y=0 width=5 height=9 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\r\n"
        "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15 "
        "letter=\"space\"\r\n"
        "char id=34 x=1 y=2 width=6 height=7 xoffset=0 yoffset=1 xadvance=7 page=0 chnl=15 "
        "letter=\"\"\"\r\n"
        "char id=49 x=9 y=2 width=6 height=20 xoffset=0 yoffset=1 xadvance=7 letter=\"1\"\r\n";
    auto font = BMFontConfiguration::parse(text, "exported.fnt");
    ASSERT_NE(font, nullptr);
    // The text says size=-32, and the sign is dropped.
    EXPECT_EQ(font->getFontSize(), 32);  // from the info line, not the line height
    EXPECT_EQ(font->getLineHeight(), 38);
    EXPECT_EQ(font->getPageFile(), "ball.png");
    // Four char lines were given, but the one with id=-1 is not kept as a glyph, which leaves the
    // ids 32, 34 and 49.
    EXPECT_EQ(font->getGlyphCount(), 3u);
    const FontGlyph* quote = font->getGlyph('"');
    ASSERT_NE(quote, nullptr);
    // Width 6 shows that the fields before the odd letter=""" were kept and that its three quotes
    // did not make the line an error.
    EXPECT_EQ(quote->width, 6);
    ASSERT_NE(font->getGlyph('1'), nullptr);
    EXPECT_EQ(font->getGlyph('1')->xAdvance, 7);
}

TEST(BMFontParser, FontsInTheOtherFormatsAreNamedAsSuch) {
    // The second text starts with a byte-order mark, so the mark has to be passed over before the
    // format is recognised. The binary text gives its length, 12, because it contains zero bytes:
    // built from the bare literal, the string would end after six characters.
    const std::pair<std::string, const char*> cases[] = {
        {"<?xml version=\"1.0\"?>\n<font>\n  <info face=\"Ball\" size=\"32\"/>\n</font>\n",
         "an XML .fnt file"},
        {"\xEF\xBB\xBF<font><info size=\"32\"/></font>", "an XML .fnt file"},
        {std::string("BMF\x03\x01\x14\x00\x00\x00\x20\x00", 12), "a binary .fnt file"},
    };
    for (const auto& [text, what] : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(BMFontConfiguration::parse(text, "other.fnt"), nullptr);
        std::string err = ::testing::internal::GetCapturedStderr();
        // A wrong format is a fault of the whole file, so the name is followed by a colon and the
        // format, with no line number as in the errors for broken lines.
        EXPECT_NE(err.find(std::string("other.fnt: ") + what), std::string::npos) << err;
        EXPECT_EQ(err.find("face"), std::string::npos) << err;  // no piece of the file
    }
}

TEST(BMFontParser, BrokenLinesAreErrorsNamingFileAndLine) {
    struct Case {
        std::string text;
        const char* where;  // "file, line N" in the message
        const char* what;
    } cases[] = {
        {kHeader + "char id=49 x=2 y=3 width=10 height=20 xoffset=0 yoffset=0\n", "line 5",
         "missing xadvance"},
        {kHeader + "char id=49 x=two y=3 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n",
         "line 5", "x=two"},
        {kHeader + "char id=49 x=60 y=0 width=10 height=1 xoffset=0 yoffset=0 xadvance=1\n",
         "line 5", "outside the page"},
        {kHeader + "char id=49 x=0 y=0 width=-3 height=1 xoffset=0 yoffset=0 xadvance=1\n",
         "line 5", "negative"},
        {kHeader + "kerning first=1 second=2\n", "line 5", "missing amount"},
        {kHeader + "kerning first=48 second=-5 amount=-2\n", "line 5", "negative kerning"},
        {kHeader + "kerning first=-1 second=65 amount=1\n", "line 5", "negative kerning"},
        {kHeader + "char id=49 x=0 y=0 stray width=1\n", "line 5", "key=value"},
        {"info size=32\npage id=0 file=\"x.png\n", "line 2", "closing quote"},
        {"info size=32\ncommon lineHeight=0 pages=1\n", "line 2", "lineHeight"},
        {"info size=32\ncommon lineHeight=30 pages=2\n", "line 2", "one page"},
        {"info size=32\ncommon lineHeight=30\n", "line 2", "no page"},
        {"info size=32\npage id=0 file=\"x.png\"\n", "line 2", "no common"},
        {"", "line 0", "no common"},
        {"info size=99999999999\n", "line 1", "not a number"},
    };
    // Capture starts and ends within each round, so a message from one case cannot satisfy the
    // checks of the next.
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        auto font = BMFontConfiguration::parse(c.text, "broken.fnt");
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(font, nullptr) << c.text;
        EXPECT_NE(err.find(std::string("broken.fnt, ") + c.where), std::string::npos)
            << err << " for:\n"
            << c.text;
        EXPECT_NE(err.find(c.what), std::string::npos) << err;
    }
}

TEST(BMFontParser, LoadingFindsThePagePictureBesideTheFontOrFails) {
    // The picture has the name from the header's page line and the 64 x 64 size of its scaleW and
    // scaleH.
    render_fixtures::writePng("ball font.png", 64, 64, [](int, int) { return Color4B::WHITE; });
    // The header announces two chars and only one follows, yet the font loads: the count is not
    // held against the glyphs found.
    std::string good = render_fixtures::writeText(
        "good.fnt",
        kHeader + "char id=49 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9\n");
    BMFontConfiguration* font = BMFontConfiguration::getOrLoad(good);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->getTexture(), nullptr);
    EXPECT_EQ(font->getTexture()->getPixelsWide(), 64);
    EXPECT_EQ(BMFontConfiguration::getOrLoad(good), font);  // shared by path

    // This text has its info, common and page lines, so it is the absent picture that makes
    // loading fail. The message has to name both the font and the picture.
    std::string noPage = render_fixtures::writeText(
        "nopage.fnt", "info size=8\ncommon lineHeight=8\npage id=0 file=\"absent.png\"\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(BMFontConfiguration::getOrLoad(noPage), nullptr);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("nopage.fnt"), std::string::npos) << err;
    EXPECT_NE(err.find("absent.png"), std::string::npos) << err;
}

TEST(BMFontParser, AFontThatFailedIsNotReadAgain) {
    // The failure is remembered by path, so this file name must stay out of other tests that
    // expect a font to load.
    std::string broken = render_fixtures::writeText(
        "broken once.fnt", "info size=8\ncommon lineHeight=8\npage id=0 file=\"x.png\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(BMFontConfiguration::getOrLoad(broken), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("closing quote"), std::string::npos);
    // Mended on disk: the font stays failed, and nothing is read or logged again.
    render_fixtures::writeText("broken once.fnt", kHeader);
    ::testing::internal::CaptureStderr();
    // The failed result is served from memory: three more calls give nullptr, and the empty stderr
    // checked below shows that the reason is logged once, not once per request.
    for (int ball = 0; ball < 3; ++ball) EXPECT_EQ(BMFontConfiguration::getOrLoad(broken), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

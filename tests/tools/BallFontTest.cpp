// The ball-number bitmap font: its page is the sprite sheet's texture, every character of the
// face values is there, and its glyphs sit in their own part of that texture.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/ResourceFiles.h"

namespace zvtest {
namespace {

// Loads the font description and its page afresh for each test. The checks in SetUp are fatal, so
// a font that fails to load ends the test before its body can index an empty page.
class BallFont : public ::testing::Test {
  protected:
    void SetUp() override {
        font = loadBitmapFont(resourcesDir() + "/fonts/ball.fnt");
        ASSERT_EQ(font.error, "");
        ASSERT_EQ(font.pages.size(), 1u);
        // The page name is taken relative to the folder of the .fnt file; the size check above
        // must come first, because pages[0] exists only once it has passed.
        page = loadPng(resourcesDir() + "/fonts/" + font.pages[0]);
        ASSERT_TRUE(page.loaded()) << font.pages[0] << " relative to fonts/";
    }
    BitmapFont font;
    Picture page;
};

TEST_F(BallFont, PageIsTheSpriteSheetTexture) {
    namespace fs = std::filesystem;
    Sheet sheet = loadSheet(resourcesDir() + "/plist/img.plist");
    // Both paths are normalised before they are compared, since the font may reach the texture
    // through "..": fonts/../plist/img.png and plist/img.png become equal.
    fs::path fromFont = fs::weakly_canonical(fs::path(resourcesDir()) / "fonts" / font.pages[0]);
    fs::path fromSheet =
        fs::weakly_canonical(fs::path(resourcesDir()) / "plist" / sheet.textureFileName);
    EXPECT_EQ(fromFont, fromSheet);
    EXPECT_EQ(font.common["scaleW"], std::to_string(page.width));
    EXPECT_EQ(font.common["scaleH"], std::to_string(page.height));
    EXPECT_EQ(font.common["pages"], "1");
}

TEST_F(BallFont, HeaderCountsMatchTheLines) {
    // declaredChars starts at -1, so a font without a "chars" line fails too. The map holds one
    // entry per id, so a repeated id also makes the counts differ.
    EXPECT_EQ(font.declaredChars, static_cast<int>(font.chars.size()));
    EXPECT_EQ(font.declaredKernings, font.kerningLines);
    EXPECT_GT(std::atoi(font.info["size"].c_str()), 0);
    int lineHeight = std::atoi(font.common["lineHeight"].c_str());
    int base = std::atoi(font.common["base"].c_str());
    EXPECT_GT(base, 0);
    EXPECT_LT(base, lineHeight);
}

TEST_F(BallFont, FaceValueCharactersAreWhiteOnADarkOutline) {
    for (char ch : std::string("0123456789KMBTQSUW")) {
        auto found = font.chars.find(static_cast<unsigned char>(ch));
        ASSERT_NE(found, font.chars.end()) << ch;
        const FontChar& c = found->second;
        EXPECT_EQ(c.page, 0) << ch;
        EXPECT_GT(c.xadvance, 0) << ch;
        ASSERT_GT(c.rect.w, 0) << ch;
        ASSERT_GT(c.rect.h, 0) << ch;
        ASSERT_TRUE(c.rect.inside(page.width, page.height)) << ch;
        // The top-left pixel of the glyph's rectangle must be fully transparent, which shows that
        // the glyph has no filled background.
        int white = 0, dark = 0, clearCorner = page.at(c.rect.x, c.rect.y)[3] == 0;
        for (int y = 0; y < c.rect.h; ++y)
            for (int x = 0; x < c.rect.w; ++x) {
                const uint8_t* p = page.at(c.rect.x + x, c.rect.y + y);
                // Only fully opaque pixels count, and blended edge pixels fall in neither group.
                // The blue limit is looser for the outline, so a bluish dark such as (20, 20, 90)
                // still counts as dark.
                if (p[3] == 255 && p[0] > 240 && p[1] > 240 && p[2] > 240) ++white;
                if (p[3] == 255 && p[0] < 80 && p[1] < 80 && p[2] < 100) ++dark;
            }
        EXPECT_GT(white, 20) << ch;
        EXPECT_GT(dark, 20) << ch;
        EXPECT_TRUE(clearCorner) << ch;
    }
}

TEST_F(BallFont, GlyphsDoNotOverlapEachOtherOrAnySpriteFrame) {
    Sheet sheet = loadSheet(resourcesDir() + "/plist/img.plist");
    std::vector<std::pair<std::string, Rect>> rects;
    for (const auto& [name, f] : sheet.frames) rects.emplace_back(name, f.frame);
    // Characters without a picture are left out: overlaps() would report an empty rectangle that
    // lies inside another one.
    for (const auto& [code, c] : font.chars)
        if (c.rect.w > 0 && c.rect.h > 0)
            rects.emplace_back("glyph " + std::to_string(code), c.rect);
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].second.overlaps(rects[j].second))
                << rects[i].first << " and " << rects[j].first;
}

TEST(InterfaceFont, IsATrueTypeFileUnderTheGamesName) {
    std::vector<uint8_t> bytes = readBytes(resourcesDir() + "/font/856-CAI978.TTF");
    // A missing file reads as no bytes and stops here, before the first four bytes are indexed.
    ASSERT_GE(bytes.size(), 12u);
    // TrueType outlines: sfnt version 0x00010000 (or 'true').
    bool trueType = (bytes[0] == 0 && bytes[1] == 1 && bytes[2] == 0 && bytes[3] == 0) ||
                    std::string(bytes.begin(), bytes.begin() + 4) == "true";
    EXPECT_TRUE(trueType);
}

}  // namespace
}  // namespace zvtest

// Sprite sheets: frames read from a property list, and sheets that must be refused whole.
#include <gtest/gtest.h>

#include "RenderFixtures.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Texture2D.h"

using namespace engine;
using render_fixtures::writePng;
using render_fixtures::writeText;

namespace {

// Builds a whole property list by splicing `frames` into the inner dict, so callers pass just key
// and dict pairs. The default texture name matches the image SetUp writes; another name points the
// sheet at an image that is not there.
std::string sheet(const std::string& frames, const std::string& textureFile = "sheet.png") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>)" +
           frames +
           R"(
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>)" +
           textureFile + R"(</string>
  </dict>
</dict>
</plist>
)";
}

// The first frame is untrimmed, its source size equal to its rectangle. The second is trimmed from
// 14 x 36 to 10 x 30 and rotated, so on the sheet it covers 30 x 10 pixels, from (20,2) to
// (50,12), inside the 64 x 32 image.
const char* kTwoFrames = R"(
    <key>img/a.png</key>
    <dict>
      <key>frame</key><string>{{0,0},{20,10}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{20,10}</string>
    </dict>
    <key>img/b.png</key>
    <dict>
      <key>frame</key><string>{{20,2},{10,30}}</string>
      <key>offset</key><string>{1,-2}</string>
      <key>rotated</key><true/>
      <key>sourceSize</key><string>{14,36}</string>
    </dict>)";

class SpriteFrameCacheTest : public ::testing::Test {
  protected:
    // The cache is one shared instance, so frames left by an earlier test have to go first. The 64
    // x 32 size of the image is what the bounds cases are worked out against.
    void SetUp() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        writePng("sheet.png", 64, 32, [](int, int) { return Color4B(255, 0, 0, 255); });
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        AutoreleasePool::current().clear();
    }
};

}  // namespace

TEST_F(SpriteFrameCacheTest, FramesCarryRectangleRotationTrimmingAndTheSheetTexture) {
    std::string plist = writeText("good.plist", sheet(kTwoFrames));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(plist));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(plist));

    SpriteFrame* a = cache->getSpriteFrameByName("img/a.png");
    SpriteFrame* b = cache->getSpriteFrameByName("img/b.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getRect(), Rect(0, 0, 20, 10));
    EXPECT_FALSE(a->isRotated());
    // The rectangle keeps the width and height as written, 10 x 30, although the frame lies turned
    // on the sheet.
    EXPECT_EQ(b->getRect(), Rect(20, 2, 10, 30));
    EXPECT_TRUE(b->isRotated());
    EXPECT_EQ(b->getOffset(), Vec2(1, -2));
    EXPECT_EQ(b->getOriginalSize(), Size(14, 36));
    ASSERT_NE(a->getTexture(), nullptr);
    // Pointers are compared: the two frames must share one texture object, not hold equal copies.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getTexture()->getPixelsWide(), 64);
    EXPECT_TRUE(a->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(cache->getSpriteFrameByName("img/missing.png"), nullptr);
}

// Each broken sheet is refused whole, with a message that names the sheet.
TEST_F(SpriteFrameCacheTest, BrokenSheetsAddNothingAndNameTheFile) {
    // `file` is both the name written to disk and text expected in the message; `reason` is a
    // fragment of that message. In the outside case the rotation decides: unturned, the frame
    // would end at x = 60 and fit; turned, it ends at 50 + 30 = 80, past the width of 64.
    struct Case {
        const char* file;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not_xml.plist", "<plist><dict><key>frames</key>", "not well-formed"},
        {"no_texture_name.plist",
         R"(<plist><dict><key>frames</key><dict/><key>metadata</key><dict/></dict></plist>)",
         "textureFileName"},
        {"missing_texture.plist", sheet(kTwoFrames, "nowhere.png"), "cannot be loaded"},
        {"bad_rect.plist",
         sheet(R"(<key>x</key><dict><key>frame</key><string>{{0,0},{20}}</string></dict>)"),
         "\"frame\""},
        {"outside.plist",
         sheet(R"(<key>x</key><dict><key>frame</key><string>{{50,0},{10,30}}</string>
                  <key>rotated</key><true/></dict>)"),
         "outside"},
        {"bad_rotated.plist",
         sheet(R"(<key>x</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>
                  <key>rotated</key><string>yes</string></dict>)"),
         "rotated"},
    };
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        std::string path = writeText(c.file, c.text);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(cache->addSpriteFramesWithFile(path)) << c.file;
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.file), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        // The cases share one cache, so a frame left by one would also fail the count in the later
        // ones.
        EXPECT_EQ(cache->getSpriteFrameCount(), 0u) << c.file;
    }
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(cache->addSpriteFramesWithFile(render_fixtures::folder() + "absent.plist"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("absent.plist"), std::string::npos);
}

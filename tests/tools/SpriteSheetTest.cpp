// The generated sprite sheet: every frame the game and the interface ask for is there, lies
// inside the texture, does not overlap another frame, and the pictures look as they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "tests/tools/ResourceFiles.h"

namespace zvtest {
namespace {

// Loads the packed sprite sheet and its texture before each test, then checks the frame records
// against the two name lists below and the texture's pixels against what the pictures should show.
// A frame's rectangle gives its place in the texture, so the pixel tests add its corner to
// coordinates counted inside the frame. The colour helpers turn ball pixels into averages,
// luminances and contrast ratios for the two tests that compare colours.
const char* const kGameFrames[] = {
    "img/ball1.png",        "img/ball2.png",          "img/ball3.png",       "img/ball4.png",
    "img/ball5.png",        "img/ball6.png",          "img/ball7.png",       "img/ball8.png",
    "img/ball9.png",        "img/ball10.png",         "img/ball11.png",      "img/ball12.png",
    "img/ic_item_wild.png", "img/ic_main_hammer.png", "img/or_coin_fly.png", "img/or_main_aim.png",
    "img/launch_line.png"};

// Each name serves twice: as a frame key in the sheet and as a path below the resources folder. An
// entry added here must therefore exist in both places with identical pixels.
const char* const kSeparateFiles[] = {"ui/panel.png",          "ui/panel_dark.png",
                                      "ui/btn_green.png",      "ui/btn_green_pressed.png",
                                      "ui/btn_orange.png",     "ui/btn_orange_pressed.png",
                                      "ui/btn_blue.png",       "ui/btn_blue_pressed.png",
                                      "ui/bar_track.png",      "ui/bar_fill.png",
                                      "ui/star_on.png",        "ui/star_off.png",
                                      "ui/balloon.png",        "ui/switch_on.png",
                                      "ui/switch_off.png",     "ui/close.png",
                                      "ui/gear.png",           "ui/video.png",
                                      "ui/plus.png",           "ui/coin.png",
                                      "ui/board_bg.png",       "ui/ribbon.png",
                                      "ui/sunburst.png",       "particle/dot.png",
                                      "particle/star.png",     "particle/spark.png",
                                      "particle/confetti.png", "particle/smoke.png"};

// GoogleTest builds a new fixture object for each test, so the `sheet.frames[name]` lookups, which
// can insert into the map, change only that test's own copy.
class SpriteSheet : public ::testing::Test {
  protected:
    // The plist is read first because it names the texture file. A failed assertion here keeps the
    // test body from running, so the tests can rely on a parsed sheet and a loaded texture.
    void SetUp() override {
        sheet = loadSheet(resourcesDir() + "/plist/img.plist");
        ASSERT_EQ(sheet.error, "");
        texture = loadPng(resourcesDir() + "/plist/" + sheet.textureFileName);
        ASSERT_TRUE(texture.loaded()) << "texture " << sheet.textureFileName << " beside the plist";
    }
    Sheet sheet;
    Picture texture;
};

TEST_F(SpriteSheet, MetadataNamesTheTextureBesideThePlistAndItsSize) {
    EXPECT_EQ(sheet.format, 2);
    EXPECT_EQ(sheet.textureFileName, "img.png");
    EXPECT_EQ(sheet.realTextureFileName, "img.png");
    EXPECT_EQ(sheet.size,
              "{" + std::to_string(texture.width) + "," + std::to_string(texture.height) + "}");
    // Powers of two no larger than 2048.
    for (int side : {texture.width, texture.height}) {
        EXPECT_LE(side, 2048);
        // A power of two has a single bit set, so clearing its lowest set bit leaves nothing: 1024
        // & 1023 is 0, while 1000 & 999 is 992.
        EXPECT_EQ(side & (side - 1), 0) << side;
    }
}

TEST_F(SpriteSheet, EveryRequiredFrameIsPresentUnrotatedAndUntrimmed) {
    std::vector<std::string> required(std::begin(kGameFrames), std::end(kGameFrames));
    required.insert(required.end(), std::begin(kSeparateFiles), std::end(kSeparateFiles));
    for (const std::string& name : required) {
        auto found = sheet.frames.find(name);
        // Fatal, unlike the checks after it, because the iterator is dereferenced next.
        ASSERT_NE(found, sheet.frames.end()) << name;
        const SheetFrame& f = found->second;
        std::string size = "{" + std::to_string(f.frame.w) + "," + std::to_string(f.frame.h) + "}";
        EXPECT_FALSE(f.rotated) << name;
        EXPECT_EQ(f.offset, "{0,0}") << name;
        EXPECT_EQ(f.sourceSize, size) << name;
        // An untrimmed frame covers its whole source picture: at 60 by 40 the size reads "{60,40}"
        // and this rectangle "{{0,0},{60,40}}". The strings are compared exactly, so a space
        // inside them would fail.
        EXPECT_EQ(f.sourceColorRect, "{{0,0}," + size + "}") << name;
    }
}

TEST_F(SpriteSheet, FramesLieInsideTheTextureAndDoNotOverlap) {
    std::vector<std::pair<std::string, Rect>> rects;
    for (const auto& [name, f] : sheet.frames) {
        EXPECT_GT(f.frame.w, 0) << name;
        EXPECT_GT(f.frame.h, 0) << name;
        EXPECT_TRUE(f.frame.inside(texture.width, texture.height)) << name;
        rects.emplace_back(name, f.frame);
    }
    // Starting j after i compares each pair once and no frame with itself. Frames that merely
    // touch pass: one at x 0 with width 10 does not overlap one starting at x 10.
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].second.overlaps(rects[j].second))
                << rects[i].first << " and " << rects[j].first;
}

// The average colour of a ball's body, away from the highlight and the rim.
std::array<double, 3> bodyColour(const Picture& t, const Rect& r) {
    std::array<double, 3> sum{0, 0, 0};
    int count = 0;
    // For a 160-pixel ball this covers rows 80 to 119 and columns 40 to 119. Its farthest corner
    // is about 57 pixels from the centre, well within the radius of 80, so no clear pixels enter
    // the average.
    for (int y = r.h / 2; y < r.h * 3 / 4; ++y)
        for (int x = r.w / 4; x < r.w * 3 / 4; ++x) {
            const uint8_t* p = t.at(r.x + x, r.y + y);
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            ++count;
        }
    for (double& s : sum) s /= count;
    return sum;
}

TEST_F(SpriteSheet, BallsAreSquareOpaqueDiscsOfTwelveDistinctColours) {
    std::vector<std::array<double, 3>> colours;
    for (int i = 1; i <= 12; ++i) {
        std::string name = "img/ball" + std::to_string(i) + ".png";
        const Rect& r = sheet.frames[name].frame;
        ASSERT_EQ(r.w, r.h) << name;
        EXPECT_GE(r.w, 160) << name << " is too small to stay sharp on large screens";
        // Opaque in the middle and just inside the edge on each side; clear in the corners.
        EXPECT_EQ(texture.at(r.x + r.w / 2, r.y + r.h / 2)[3], 255) << name;
        // Coordinates count from 0, so 3 and h - 4 both lie three pixels in from their edge, just
        // as 2 and w - 3 below both lie two pixels in.
        EXPECT_EQ(texture.at(r.x + 3, r.y + r.h / 2)[3], 255) << name;
        EXPECT_EQ(texture.at(r.x + r.w / 2, r.y + r.h - 4)[3], 255) << name;
        EXPECT_EQ(texture.at(r.x + 2, r.y + 2)[3], 0) << name;
        EXPECT_EQ(texture.at(r.x + r.w - 3, r.y + r.h - 3)[3], 0) << name;
        colours.push_back(bodyColour(texture, r));
    }
    for (size_t a = 0; a < colours.size(); ++a)
        for (size_t b = a + 1; b < colours.size(); ++b) {
            // Straight-line distance in RGB. Two balls that differ by 30 in every channel are
            // about 52 apart and pass; a difference of 25 gives about 43 and fails.
            double d = std::hypot(colours[a][0] - colours[b][0], colours[a][1] - colours[b][1],
                                  colours[a][2] - colours[b][2]);
            EXPECT_GT(d, 45.0) << "ball" << a + 1 << " and ball" << b + 1 << " look alike";
        }
}

// Relative luminance of an sRGB colour (0..255 channels), as contrast ratios are measured.
double luminance(const std::array<double, 3>& rgb) {
    double l[3];
    for (int c = 0; c < 3; ++c) {
        const double v = rgb[c] / 255.0;
        // Undoes the sRGB curve, since the weights below apply to linear light. They add up to 1,
        // so white gives 1 and black 0.
        l[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

double contrast(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    const double la = luminance(a), lb = luminance(b);
    // Dividing the lighter by the darker makes the argument order irrelevant. The result runs from
    // 1 for equal luminances to 21 for white on black, and the added 0.05 keeps the divisor above
    // zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every ball stands out from what it is seen on: the board's backdrop (the middle of its
// picture) and the HUD's dark pill behind the target ball (its middle over the HUD's fill
// #2B2266, the fill of "main" in Package1). A dark navy ball was lost on both.
TEST_F(SpriteSheet, BallsStandOutFromTheBoardAndTheTargetPill) {
    const Picture board = loadPng(resourcesDir() + "/ui/board_bg.png");
    const Picture pill = loadPng(resourcesDir() + "/ui/panel_dark.png");
    ASSERT_TRUE(board.loaded());
    ASSERT_TRUE(pill.loaded());
    // Blends the picture's middle pixel over `under` using straight alpha. With alpha 51 (a =
    // 0.2), a channel of 100 over 43 becomes 20 + 34.4 = 54.4; a fully opaque pixel ignores
    // `under`.
    auto colourAt = [](const Picture& p, const std::array<double, 3>& under) {
        const uint8_t* c = p.at(p.width / 2, p.height / 2);
        const double a = c[3] / 255.0;
        return std::array<double, 3>{c[0] * a + under[0] * (1 - a), c[1] * a + under[1] * (1 - a),
                                     c[2] * a + under[2] * (1 - a)};
    };
    const std::array<double, 3> hudFill{0x2B, 0x22, 0x66};
    const std::array<double, 3> backdrops[] = {colourAt(board, hudFill), colourAt(pill, hudFill)};
    for (int i = 1; i <= 12; ++i) {
        std::string name = "img/ball" + std::to_string(i) + ".png";
        const std::array<double, 3> ball = bodyColour(texture, sheet.frames[name].frame);
        for (const auto& backdrop : backdrops)
            EXPECT_GE(contrast(ball, backdrop), 2.0) << name << " on (" << backdrop[0] << ", "
                                                     << backdrop[1] << ", " << backdrop[2] << ")";
    }
}

TEST_F(SpriteSheet, GuideLineIsThinAndStartsAtItsBottomEdge) {
    const Rect& r = sheet.frames["img/or_main_aim.png"].frame;
    EXPECT_LE(r.w * 10, r.h) << "the guide line is stretched vertically; it must be tall and thin";
    // Drawn from the bottom (its anchor is the middle of the bottom edge): something opaque in
    // the lowest dot spacing, on the centre column.
    int lowest = -1;
    // Rows grow downwards, so the scan climbs from the bottom edge and stops at the first opaque
    // pixel. In a frame 200 tall that pixel must be in row 168 or below.
    for (int y = r.h - 1; y >= 0 && lowest < 0; --y)
        if (texture.at(r.x + r.w / 2, r.y + y)[3] > 200) lowest = y;
    EXPECT_GE(lowest, r.h - 32);
}

TEST_F(SpriteSheet, LaunchLineIsAWideThinRowOfDashes) {
    const Rect& r = sheet.frames["img/launch_line.png"].frame;
    EXPECT_GE(r.w, 720) << "as wide as the design board, so that it is not stretched much";
    EXPECT_LE(r.h * 20, r.w);
    // Along its middle: opaque dashes and clear gaps in turn, across the whole width.
    int dashes = 0;
    // Two thresholds keep soft edges from being counted twice, because alphas from 40 to 200 leave
    // the state as it was. The run 0, 120, 255, 120, 255, 0 counts as one dash.
    bool inDash = false;
    for (int x = 0; x < r.w; ++x) {
        const uint8_t alpha = texture.at(r.x + x, r.y + r.h / 2)[3];
        // Must come before the flag is set on the next line, or no dash would ever be counted.
        if (!inDash && alpha > 200) ++dashes;
        if (alpha > 200) inDash = true;
        if (alpha < 40) inDash = false;
    }
    // At a width of 720 these bounds allow a dash and its gap to take between 18 and 48 pixels
    // together.
    EXPECT_GE(dashes, 15);
    EXPECT_LE(dashes, 40);
}

TEST_F(SpriteSheet, SeparateFilesMatchTheirFramePixelForPixel) {
    for (const char* name : kSeparateFiles) {
        Picture file = loadPng(resourcesDir() + "/" + name);
        ASSERT_TRUE(file.loaded()) << name;
        const Rect& r = sheet.frames[name].frame;
        // The sizes must agree before the loops run, since the frame's width and height also index
        // the separate file's pixels.
        ASSERT_EQ(file.width, r.w) << name;
        ASSERT_EQ(file.height, r.h) << name;
        // Counts differing channels, not pixels, alpha included, so a mismatched picture gives one
        // failure with a total instead of one per pixel.
        int differing = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                for (int c = 0; c < 4; ++c)
                    differing += file.at(x, y)[c] != texture.at(r.x + x, r.y + y)[c];
        EXPECT_EQ(differing, 0) << name;
    }
}

}  // namespace
}  // namespace zvtest

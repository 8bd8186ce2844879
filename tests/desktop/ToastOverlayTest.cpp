// Toasts drawn by the headless host over the game's frame: a dark rounded box with the text
// in the lower part of the screen for two seconds, then gone; the frame around it untouched,
// the game's item buttons along the bottom too.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "desktop/demo/DemoApp.h"
#include "desktop/host/HeadlessHost.h"
#include "engine/director/Director.h"
#include "engine/view/GLViewHeadless.h"

namespace {

struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // The pixel at (x, y) from the top-left, as one number.
    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    // Pixels that differ from `other` in the rows [top, bottom).
    int differing(const Frame& other, int top, int bottom) const {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x) count += at(x, y) != other.at(x, y);
        return count;
    }
};

Frame read(desktop::HeadlessHost& host) {
    Frame f;
    EXPECT_TRUE(host.view()->readPixels(f.rgba, f.width, f.height));
    return f;
}

// The frames of a run of the ball picture (its rays turn, so frames differ) at frame 3 and at
// frame 123, with a toast shown before frame 3 when `toast` is given.
void run(const char* toast, Frame& third, Frame& late, bool& showingAt122, bool& showingAt123) {
    engine::Director::getInstance()->reset();
    desktop::DemoApp app;
    desktop::HostOptions options;
    options.headless = true;
    desktop::HeadlessHost host(options, &app);
    ASSERT_TRUE(host.start());
    host.step();
    host.step();
    if (toast) host.toasts().show(toast);
    host.step();
    third = read(host);
    while (host.framesRun() < 122) host.step();
    showingAt122 = host.toasts().isShowing();
    host.step();
    showingAt123 = host.toasts().isShowing();
    late = read(host);
    host.finish();
}

}  // namespace

TEST(ToastOverlay, AppearsAboveTheItemButtonsForTwoSecondsOverTheFrame) {
    Frame plain, plainLate, shown, shownLate;
    bool unused = false, at122 = false, at123 = true;
    run(nullptr, plain, plainLate, unused, unused);
    run("No ad now, try later.", shown, shownLate, at122, at123);
    ASSERT_EQ(plain.width, 720);
    ASSERT_EQ(plain.height, 1280);
    // The box's middle sits 30 % of the height above the bottom: row 896 here. The frame
    // above it is untouched, and so are the rows below it down to the bottom, where the game's
    // item buttons are (from row 1096 in Package1's "main") with the waiting ball above them.
    EXPECT_GT(shown.differing(plain, 870, 920), 10000);
    EXPECT_EQ(shown.differing(plain, 0, 820), 0);
    EXPECT_EQ(shown.differing(plain, 970, 1280), 0);
    // The text is white.
    int white = 0;
    for (int x = 200; x < 520; ++x)
        for (int y = 876; y < 916; ++y) white += shown.at(x, y) >> 8 == 0xFFFFFF;
    EXPECT_GT(white, 50);
    // Two seconds (120 frames) after it was shown it is gone.
    EXPECT_TRUE(at122);
    EXPECT_FALSE(at123);
    EXPECT_EQ(shownLate.differing(plainLate, 0, plainLate.height), 0);
}

// The board's item pictures: the hammer, the flying coin, the guide line and the launch line.
#include <cmath>

#include "tools/atlas_baker/Artwork.h"
#include "tools/atlas_baker/CoinArt.h"
#include "tools/atlas_baker/Palette.h"
#include "tools/imaging/Paint.h"

namespace tools {
namespace {

// The guide line is drawn with its bottom at the top of the waiting ball and stretched
// vertically to the first obstacle: scale = free length / height. A round ends when the
// scale stays at or below 0.1, so the height sets that threshold: 800 px makes it 80 px of
// free room, just under the smallest ball of a 720-wide board (81 px), i.e. "no ball fits".
// 800 px is also about the free column of an empty board, so the dots keep their drawn
// spacing there and only get denser as the pile grows.
constexpr int kAimWidth = 24;
constexpr int kAimHeight = 800;
constexpr int kAimDotSpacing = 32;

Image paintGuideLine() {
    Image image(kAimWidth, kAimHeight);
    float cx = kAimWidth * 0.5f;
    // A faint continuous core so that a strongly squeezed line still reads as a line.
    fill(image, roundBox({cx, kAimHeight * 0.5f}, 2.0f, kAimHeight * 0.5f - 2, 2.0f),
         verticalGradient(0, kAimHeight, Rgba{1, 1, 1, 0.10f}, Rgba{1, 1, 1, 0.30f}), 1.5f);
    int dots = kAimHeight / kAimDotSpacing;
    for (int i = 0; i < dots; ++i) {
        // Counted from the bottom (the ball end), fading towards the top.
        float y = kAimHeight - kAimDotSpacing * (i + 0.5f);
        float fade = 1.0f - 0.55f * static_cast<float>(i) / (dots - 1);
        fill(image, circle({cx, y}, 9.0f), Rgba{1, 1, 1, 0.18f * fade}, 5.0f);
        fill(image, circle({cx, y}, 6.0f), Rgba{1, 1, 1, 0.95f * fade});
    }
    return image;
}

// The launch line across the board: white rounded dashes with a faint glow, as wide as a
// board of the design width (the game stretches it to the board). The game sets its opacity
// and tints it, so it is painted at full strength.
constexpr int kLaunchWidth = 720;
constexpr int kLaunchHeight = 16;
constexpr float kLaunchDash = 22, kLaunchGap = 14;

Image paintLaunchLine() {
    Image image(kLaunchWidth, kLaunchHeight);
    const float cy = kLaunchHeight * 0.5f;
    const float period = kLaunchDash + kLaunchGap;
    const int dashes = static_cast<int>(kLaunchWidth / period);
    // Centred, so both ends of the board show the same part of a dash.
    const float first = (kLaunchWidth - dashes * period + kLaunchGap) * 0.5f;
    Field line = capsule({first, cy}, {first + kLaunchDash, cy}, 2.5f);
    for (int i = 1; i < dashes; ++i) {
        const float x = first + i * period;
        line = unite(line, capsule({x, cy}, {x + kLaunchDash, cy}, 2.5f));
    }
    fill(image, grow(line, 2.0f), Rgba{1, 1, 1, 0.25f}, 3.0f);
    fill(image, line, Rgba{1, 1, 1, 1});
    return image;
}

// A cartoon hammer tilted to the left: wooden handle, steel head with a golden band.
Image paintHammer(const Palette& palette) {
    const int size = 176;
    Image image(size, size);
    Point pivot{size * 0.5f, size * 0.5f};
    const float tilt = -35.0f;
    Rgba ink = palette.color("ink");
    Field handle = turn(roundBox({88, 112}, 12, 52, 10), pivot, tilt);
    Field head = turn(roundBox({88, 52}, 60, 30, 14), pivot, tilt);
    Field band = intersect(head, turn(roundBox({88, 52}, 11, 40, 2), pivot, tilt));
    Field face = unite(turn(roundBox({32, 52}, 6, 30, 5), pivot, tilt),
                       turn(roundBox({144, 52}, 6, 30, 5), pivot, tilt));

    fill(image, grow(unite(handle, head), 4.5f), ink);
    auto along = [=](Rgba top, Rgba bottom, float y0, float y1) -> Shader {
        return [=](Point p) {
            Point q = unturn(p, pivot, tilt);
            return mix(top, bottom, clamp01((q.y - y0) / (y1 - y0)));
        };
    };
    auto across = [=](Rgba left, Rgba right, float x0, float x1) -> Shader {
        return [=](Point p) {
            Point q = unturn(p, pivot, tilt);
            return mix(left, right, clamp01((q.x - x0) / (x1 - x0)));
        };
    };
    fill(image, handle, across(palette.color("wood_light"), palette.color("wood_dark"), 78, 98));
    fill(image, head, along(palette.color("metal_light"), palette.color("metal_dark"), 30, 80));
    fill(image, intersect(head, face),
         along(palette.color("metal_dark"), shade(palette.color("metal_dark"), -0.35f), 24, 82));
    fill(image, band, along(palette.color("gold_light"), palette.color("gold_dark"), 24, 82));
    // Highlight stripe along the top of the head and a shine on the handle.
    fill(image, turn(roundBox({82, 34}, 44, 4, 4), pivot, tilt), Rgba{1, 1, 1, 0.6f}, 1.5f);
    fill(image, turn(roundBox({83, 116}, 3, 38, 3), pivot, tilt), Rgba{1, 1, 1, 0.35f}, 1.5f);
    fill(image, outline(unite(handle, head), 1.2f), withAlpha(ink, 0.6f));
    return image;
}

}  // namespace

void paintItems(const Palette& palette, std::vector<Artwork>& out) {
    out.push_back({"img/or_main_aim.png", paintGuideLine()});
    out.push_back({"img/launch_line.png", paintLaunchLine()});
    out.push_back({"img/ic_main_hammer.png", paintHammer(palette)});
    out.push_back({"img/or_coin_fly.png", paintCoin(palette, 64)});
}

}  // namespace tools

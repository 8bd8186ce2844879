// Interface pictures for the UI package: panels and buttons drawn to be cut as nine slices
// (corners stay, edges and middle stretch; the insets are listed in docs/assets.md), bars,
// stars, switches and icons. Each is a frame of the sheet and also a file under ui/.
#include <cmath>

#include "tools/atlas_baker/Artwork.h"
#include "tools/atlas_baker/CoinArt.h"
#include "tools/atlas_baker/Palette.h"
#include "tools/imaging/Paint.h"

namespace tools {
namespace {

Point middle(const Image& image) {
    return {image.width() * 0.5f, image.height() * 0.5f};
}

// Cream panel with a lavender frame: 128 x 128, corner radius 32, slice insets 40.
Image paintPanel(const Palette& palette) {
    Image image(128, 128);
    Point c = middle(image);
    fill(image, roundBox(c, 63, 63, 32), palette.color("panel_border_dark"));
    fill(image, roundBox({c.x, c.y - 1}, 60, 59, 29), palette.color("panel_border"));
    fill(image, roundBox({c.x, c.y + 1}, 52, 51, 22),
         verticalGradient(12, 116, palette.color("panel_face"),
                          shade(palette.color("panel_face"), -0.05f)));
    // A soft inner shadow under the top edge.
    fill(image,
         subtract(roundBox({c.x, c.y + 1}, 52, 51, 22), roundBox({c.x, c.y + 5}, 52, 51, 22)),
         Rgba{0, 0, 0, 0.08f}, 3.0f);
    return image;
}

// Light card for rows and boxes inside a cream window: 96 x 96, corner radius 22, slice
// insets 30. A pale lavender face on a slightly deeper rim that is thicker at the bottom, so
// the card sits a little above the panel; dark text reads well on it.
Image paintCard(const Palette& palette) {
    Image image(96, 96);
    Point c = middle(image);
    Rgba face = palette.color("card_face");
    fill(image, roundBox(c, 47, 47, 22), palette.color("card_edge"));
    fill(image, roundBox({c.x, c.y - 1}, 45, 44, 20),
         verticalGradient(3, 91, shade(face, 0.03f), face));
    // A faint light line under the top rim.
    fill(image,
         subtract(roundBox({c.x, c.y - 1}, 45, 44, 20), roundBox({c.x, c.y + 2}, 45, 44, 20)),
         Rgba{1, 1, 1, 0.6f}, 2.0f);
    return image;
}

// Translucent dark backing for HUD counters: 96 x 56, corner radius 28, slice insets 30.
Image paintDarkPanel() {
    Image image(96, 56);
    fill(image, roundBox(middle(image), 47, 27, 27), Rgba{0.05f, 0.03f, 0.15f, 0.45f});
    fill(image, outline(roundBox(middle(image), 46, 26, 26), 1.5f), Rgba{1, 1, 1, 0.15f});
    return image;
}

// A raised button: 160 x 88, corner radius 30, slice insets 36 left/right, 30 top, 36 bottom.
// Pressed, the face sits lower on a thinner edge and is a little darker.
Image paintButton(const Palette& palette, const std::string& colour, bool pressed) {
    Image image(160, 88);
    Rgba top = palette.color(colour + "_top");
    Rgba bottom = palette.color(colour + "_bottom");
    Rgba edge = palette.color(colour + "_edge");
    if (pressed) {
        top = shade(top, -0.12f);
        bottom = shade(bottom, -0.12f);
    }
    float depth = pressed ? 3.0f : 8.0f;
    float faceTop = pressed ? 8.0f : 3.0f;
    float faceBottom = 85.0f - depth;
    Point faceCentre{80, (faceTop + faceBottom) * 0.5f};
    float half = (faceBottom - faceTop) * 0.5f;
    fill(image, roundBox({80, 44 + (pressed ? 2.5f : 0.0f)}, 79, pressed ? 41.5f : 44, 30),
         palette.color("ink"));
    fill(image, roundBox({80, faceCentre.y + depth * 0.5f}, 76, half + depth * 0.5f, 27), edge);
    fill(image, roundBox(faceCentre, 76, half, 27),
         verticalGradient(faceTop, faceBottom, top, bottom));
    // Gloss over the upper part of the face.
    fill(image, roundBox({80, faceTop + 14}, 64, 9, 9),
         verticalGradient(faceTop + 5, faceTop + 23, Rgba{1, 1, 1, 0.45f}, Rgba{1, 1, 1, 0.08f}),
         1.5f);
    return image;
}

// Progress bar: a dark sunken track (96 x 36, insets 18) and a fill drawn to sit inside it
// with a 4 px margin (88 x 28, insets 14).
Image paintBarTrack(const Palette& palette) {
    Image image(96, 36);
    Point c = middle(image);
    fill(image, roundBox(c, 47.5f, 17.5f, 17.5f), palette.color("ink"));
    fill(image, roundBox({c.x, c.y + 1}, 45, 15, 15), palette.color("track"));
    fill(image,
         subtract(roundBox({c.x, c.y + 1}, 45, 15, 15), roundBox({c.x, c.y + 4}, 45, 15, 15)),
         Rgba{0, 0, 0, 0.35f}, 2.0f);
    return image;
}

Image paintBarFill(const Palette& palette) {
    Image image(88, 28);
    Point c = middle(image);
    fill(image, roundBox(c, 43.5f, 13.5f, 13.5f),
         verticalGradient(1, 27, palette.color("bar_fill_top"), palette.color("bar_fill_bottom")));
    fill(image, roundBox({c.x, 8.5f}, 36, 3.5f, 3.5f), Rgba{1, 1, 1, 0.45f}, 1.2f);
    return image;
}

Image paintStar(const Palette& palette, bool lit) {
    Image image(96, 96);
    Point c{48, 51};
    Rgba outer = palette.color(lit ? "star_edge" : "ink");
    fill(image, grow(star(c, 44, 21, 5), 3.0f), outer);
    fill(image, star(c, 42, 20, 5),
         lit ? verticalGradient(8, 88, palette.color("gold_light"), palette.color("gold"))
             : verticalGradient(8, 88, palette.color("star_off_light"), palette.color("star_off")));
    // The upper facet of the star is lighter.
    fill(image, intersect(star(c, 42, 20, 5), roundBox({48, 30}, 48, 22, 0)),
         Rgba{1, 1, 1, lit ? 0.28f : 0.12f});
    return image;
}

Image paintBalloon(const Palette& palette) {
    Image image(96, 144);
    Point c{48, 52};
    Rgba body = palette.color("balloon");
    Rgba ink = palette.color("ink");
    // The string: a gentle wave below the knot.
    for (int i = 0; i < 10; ++i) {
        float y0 = 104 + i * 3.8f, y1 = y0 + 3.8f;
        float x0 = 48 + 4 * std::sin(i * 0.9f), x1 = 48 + 4 * std::sin((i + 1) * 0.9f);
        fill(image, capsule({x0, y0}, {x1, y1}, 1.3f), withAlpha(ink, 0.8f));
    }
    Field shape = unite(ellipse(c, 40, 48), polygon({{42, 104}, {54, 104}, {48, 94}}));
    fill(image, grow(shape, 2.5f), ink);
    fill(image, shape, radialGradient({36, 34}, 70, shade(body, 0.35f), shade(body, -0.3f)));
    fill(image, ellipse({33, 30}, 10, 17, 25), Rgba{1, 1, 1, 0.55f}, 3.0f);
    fill(image, circle({30, 54}, 3.5f), Rgba{1, 1, 1, 0.5f}, 1.5f);
    return image;
}

// Toggle switch, 128 x 64: green with the knob right when on, grey with it left when off.
Image paintSwitch(const Palette& palette, bool on) {
    Image image(128, 64);
    Point c = middle(image);
    Rgba ink = palette.color("ink");
    fill(image, roundBox(c, 63, 31, 31), ink);
    fill(image, roundBox(c, 59, 27, 27),
         on ? verticalGradient(4, 60, palette.color("green_top"), palette.color("green_bottom"))
            : verticalGradient(4, 60, palette.color("switch_off_top"),
                               palette.color("switch_off_bottom")));
    Point knob{on ? 96.0f : 32.0f, 32};
    fill(image, circle({knob.x, knob.y + 2}, 24), Rgba{0, 0, 0, 0.25f}, 3.0f);
    fill(image, circle(knob, 23), verticalGradient(9, 55, Rgba{1, 1, 1, 1}, hex(0xDCD6EA)));
    fill(image, outline(circle(knob, 23), 2.0f), withAlpha(ink, 0.5f));
    return image;
}

Image paintClose(const Palette& palette) {
    Image image(72, 72);
    Point c = middle(image);
    fill(image, circle(c, 35), palette.color("ink"));
    fill(image, circle(c, 31),
         verticalGradient(5, 67, palette.color("red_top"), palette.color("red_bottom")));
    fill(image, ellipse({c.x, 20}, 20, 9), Rgba{1, 1, 1, 0.3f}, 2.0f);
    Field cross = unite(roundBox(c, 17, 5, 4, 45), roundBox(c, 17, 5, 4, -45));
    fill(image, shift(cross, 0, 2), Rgba{0, 0, 0, 0.25f}, 1.5f);
    fill(image, cross, Rgba{1, 1, 1, 1});
    return image;
}

Image paintGear(const Palette& palette) {
    Image image(96, 96);
    Point c = middle(image);
    const int teeth = 8;
    Field gear = [=](Point p) {
        float dx = p.x - c.x, dy = p.y - c.y;
        float angle = std::atan2(dy, dx);
        // A rounded square wave around the rim makes the teeth.
        float wave = std::cos(angle * teeth);
        float toothRadius = 32 + 9 * smoothstep(-0.25f, 0.25f, wave);
        return std::hypot(dx, dy) - toothRadius;
    };
    Field shape = subtract(gear, circle(c, 12));
    fill(image, grow(shape, 3.5f), palette.color("ink"));
    fill(image, shape, verticalGradient(6, 90, Rgba{1, 1, 1, 1}, palette.color("metal_dark")));
    fill(image, outline(circle(c, 22), 3.0f), withAlpha(palette.color("metal_dark"), 0.5f));
    return image;
}

// Video icon for "watch a video" buttons: a camera with a play triangle.
Image paintVideo(const Palette& palette) {
    Image image(96, 72);
    Rgba ink = palette.color("ink");
    Field body = roundBox({40, 36}, 32, 24, 10);
    Field lens = polygon({{66, 36}, {92, 16}, {92, 56}});
    fill(image, grow(unite(body, lens), 3.5f), ink);
    Shader purple =
        verticalGradient(10, 62, palette.color("video_top"), palette.color("video_bottom"));
    fill(image, body, purple);
    fill(image, grow(lens, -0.5f), purple);
    fill(image, polygon({{31, 23}, {55, 36}, {31, 49}}), Rgba{1, 1, 1, 1});
    fill(image, roundBox({40, 19}, 24, 3, 3), Rgba{1, 1, 1, 0.35f}, 1.5f);
    return image;
}

// Green round badge with a plus, for "add coins".
Image paintPlus(const Palette& palette) {
    Image image(56, 56);
    Point c = middle(image);
    fill(image, circle(c, 27), palette.color("ink"));
    fill(image, circle(c, 23.5f),
         verticalGradient(4, 52, palette.color("green_top"), palette.color("green_bottom")));
    Field plus = unite(roundBox(c, 13, 4.5f, 3), roundBox(c, 4.5f, 13, 3));
    fill(image, plus, Rgba{1, 1, 1, 1});
    return image;
}

// Backdrop of the board: a deep blue rounded panel with a light rim, 256 x 512, corner
// radius 28, slice insets 40. Plain on purpose: the middle stretches unevenly on the screen,
// so a pattern in it would come out distorted.
Image paintBoardBackground(const Palette& palette) {
    Image image(256, 512);
    Point c = middle(image);
    fill(image, roundBox(c, 128, 256, 28),
         verticalGradient(0, 512, palette.color("board_top"), palette.color("board_bottom")));
    fill(image, outline(roundBox(c, 125, 253, 25), 2.0f), Rgba{1, 1, 1, 0.18f});
    return image;
}

// Title ribbon for window headings: 320 x 96, slice insets 72 left/right, 0 top/bottom
// (stretch it sideways only). A red band with folded tails behind its ends.
Image paintRibbon(const Palette& palette) {
    Image image(320, 96);
    Rgba ink = palette.color("ink");
    Rgba top = palette.color("red_top"), bottom = palette.color("red_bottom");
    Field leftTail = polygon({{4, 34}, {64, 34}, {64, 86}, {4, 86}, {24, 60}});
    Field rightTail = polygon({{316, 34}, {256, 34}, {256, 86}, {316, 86}, {296, 60}});
    Field tails = unite(leftTail, rightTail);
    fill(image, grow(tails, 3.0f), ink);
    fill(image, tails, verticalGradient(34, 86, shade(bottom, -0.15f), shade(bottom, -0.35f)));
    Field band = roundBox({160, 46}, 120, 30, 8);
    fill(image, grow(band, 3.5f), ink);
    fill(image, band, verticalGradient(16, 76, top, bottom));
    fill(image, roundBox({160, 26}, 108, 4, 4), Rgba{1, 1, 1, 0.35f}, 1.5f);
    return image;
}

// Sun rays to turn slowly behind rewards: 256 x 256, white with alpha, tinted by the user.
Image paintSunburst() {
    Image image(256, 256);
    const int rays = 12;
    paintEverywhere(image, [=](Point p) {
        float dx = p.x - 128, dy = p.y - 128;
        float d = std::hypot(dx, dy) / 128;
        float angle = std::atan2(dy, dx) / 6.28318530717959f * rays;
        float ray = smoothstep(0.08f, 0.22f, 0.5f - std::fabs(angle - std::floor(angle) - 0.5f));
        float fade = (1 - smoothstep(0.35f, 1.0f, d)) * smoothstep(0.0f, 0.1f, d + 0.05f);
        float core = std::exp(-d * d * 12) * 0.6f;
        return Rgba{1, 1, 1, clamp01(ray * fade * 0.55f + core)};
    });
    return image;
}

}  // namespace

void paintInterface(const Palette& palette, std::vector<Artwork>& out) {
    auto add = [&out](const std::string& name, Image image) {
        out.push_back({"ui/" + name, std::move(image), true});
    };
    add("panel.png", paintPanel(palette));
    add("panel_dark.png", paintDarkPanel());
    add("card.png", paintCard(palette));
    for (const char* colour : {"green", "orange", "blue"}) {
        add(std::string("btn_") + colour + ".png", paintButton(palette, colour, false));
        add(std::string("btn_") + colour + "_pressed.png", paintButton(palette, colour, true));
    }
    add("bar_track.png", paintBarTrack(palette));
    add("bar_fill.png", paintBarFill(palette));
    add("star_on.png", paintStar(palette, true));
    add("star_off.png", paintStar(palette, false));
    add("balloon.png", paintBalloon(palette));
    add("switch_on.png", paintSwitch(palette, true));
    add("switch_off.png", paintSwitch(palette, false));
    add("close.png", paintClose(palette));
    add("gear.png", paintGear(palette));
    add("video.png", paintVideo(palette));
    add("plus.png", paintPlus(palette));
    add("coin.png", paintCoin(palette, 96));
    add("board_bg.png", paintBoardBackground(palette));
    add("ribbon.png", paintRibbon(palette));
    add("sunburst.png", paintSunburst());
}

}  // namespace tools

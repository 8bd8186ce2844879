// The twelve numbered balls and the wild ball: glossy spheres that fill their frame
// (the ball's body is one pixel larger than the picture, so no margin is wasted).
#include <cmath>
#include <string>

#include "tools/atlas_baker/Artwork.h"
#include "tools/atlas_baker/Gloss.h"
#include "tools/atlas_baker/Palette.h"
#include "tools/imaging/Paint.h"

namespace tools {
namespace {

// Large enough that a ball twice the base size on a 1.5x screen still samples down.
constexpr int kBallSize = 192;
constexpr float kPi = 3.14159265358979f;

Image paintBall(Rgba base) {
    Image image(kBallSize, kBallSize);
    Point c{kBallSize * 0.5f, kBallSize * 0.5f};
    float radius = kBallSize * 0.5f - 1.0f;
    float rim = kBallSize * 0.045f;
    // Dark rim first, then the lit body inside it, then the gloss on top.
    fill(image, circle(c, radius), shade(base, -0.55f));
    paintSphereBody(image, c, radius - rim, base);
    fill(image, outline(circle(c, radius - rim), 1.6f), withAlpha(shade(base, 0.55f), 0.35f));
    paintSphereGloss(image, c, radius - rim, shade(base, 0.5f));
    return image;
}

// The wild ball: a rainbow sphere sprinkled with small stars.
Image paintWildBall(const Palette& palette) {
    Image image(kBallSize, kBallSize);
    Point c{kBallSize * 0.5f, kBallSize * 0.5f};
    float radius = kBallSize * 0.5f - 1.0f;
    float rim = kBallSize * 0.045f;
    fill(image, circle(c, radius), palette.color("ink"));
    float inner = radius - rim;
    fill(image, circle(c, inner), [=](Point p) {
        float dx = p.x - c.x, dy = p.y - c.y;
        float d = std::hypot(dx, dy) / inner;
        // Hue turns with the angle and twists with the distance: a swirl.
        float hue = std::atan2(dy, dx) / (2 * kPi) + d * 0.35f;
        Rgba colour = fromHsv(hue, 0.78f, 1.0f);
        colour = mix(Rgba{1, 1, 1, 1}, colour, smoothstep(0.0f, 0.55f, d));
        return mix(colour, shade(colour, -0.35f), smoothstep(0.6f, 1.0f, d));
    });
    const Point sparkles[] = {{0.30f, 0.62f}, {0.70f, 0.30f}, {0.68f, 0.70f},
                              {0.45f, 0.80f}, {0.82f, 0.52f}, {0.52f, 0.45f}};
    const float sizes[] = {0.075f, 0.06f, 0.09f, 0.05f, 0.05f, 0.11f};
    for (int i = 0; i < 6; ++i) {
        Point s{sparkles[i].x * kBallSize, sparkles[i].y * kBallSize};
        float r = sizes[i] * kBallSize;
        fill(image, circle(s, r * 0.9f), Rgba{1, 1, 1, 0.35f}, r * 0.8f);
        fill(image, star(s, r, r * 0.28f, 4, i * 12.0f), Rgba{1, 1, 1, 0.95f});
    }
    fill(image, outline(circle(c, inner), 1.6f), Rgba{1, 1, 1, 0.4f});
    paintSphereGloss(image, c, inner, Rgba{1, 1, 1, 1});
    return image;
}

}  // namespace

void paintBalls(const Palette& palette, std::vector<Artwork>& out) {
    for (int i = 1; i <= 12; ++i) {
        std::string number = std::to_string(i);
        out.push_back({"img/ball" + number + ".png", paintBall(palette.color("ball" + number))});
    }
    out.push_back({"img/ic_item_wild.png", paintWildBall(palette)});
}

}  // namespace tools

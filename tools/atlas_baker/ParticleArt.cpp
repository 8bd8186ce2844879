// White textures for particle effects (the effect tints them): a soft dot, a star, a
// four-point spark, a confetti piece and a smoke puff. Frames of the sheet and files under
// particle/.
#include <cmath>

#include "tools/atlas_baker/Artwork.h"
#include "tools/imaging/Paint.h"

namespace tools {
namespace {

// Alpha that falls off like a bell curve from the centre.
Shader glow(Point centre, float radius, float strength) {
    return [=](Point p) {
        float d = std::hypot(p.x - centre.x, p.y - centre.y) / radius;
        return Rgba{1, 1, 1, strength * std::exp(-d * d * 3.0f)};
    };
}

Image paintDot() {
    Image image(64, 64);
    paintEverywhere(image, glow({32, 32}, 31, 1.0f));
    return image;
}

Image paintStarParticle() {
    Image image(64, 64);
    paintEverywhere(image, glow({32, 33}, 30, 0.35f));
    fill(image, star({32, 34}, 27, 11, 5), Rgba{1, 1, 1, 1}, 1.2f);
    return image;
}

Image paintSpark() {
    Image image(64, 64);
    Point c{32, 32};
    paintEverywhere(image, glow(c, 20, 0.6f));
    fill(image, star(c, 30, 4.5f, 4), Rgba{1, 1, 1, 1}, 1.2f);
    return image;
}

Image paintConfetti() {
    Image image(32, 20);
    fill(image, roundBox({16, 10}, 14, 8, 2.5f),
         verticalGradient(2, 18, Rgba{1, 1, 1, 1}, hex(0xD8D8D8)));
    return image;
}

// A lumpy cloud: a few overlapping soft blobs at fixed places.
Image paintSmoke() {
    Image image(128, 128);
    const float blobs[][3] = {{64, 64, 34}, {44, 56, 24}, {84, 52, 26}, {56, 82, 24},
                              {82, 80, 22}, {64, 40, 20}, {40, 78, 16}};
    paintEverywhere(image, [&](Point p) {
        float density = 0;
        for (const auto& b : blobs) {
            float d = std::hypot(p.x - b[0], p.y - b[1]) / b[2];
            density += std::exp(-d * d * 1.6f);
        }
        float alpha = 0.85f * (1 - std::exp(-density * 1.3f));
        // Fade to nothing before the frame's edge.
        float edge = std::hypot(p.x - 64, p.y - 64) / 64;
        alpha *= 1 - smoothstep(0.75f, 1.0f, edge);
        float grey = 1.0f - 0.12f * clamp01((p.y - 40) / 80);
        return Rgba{grey, grey, grey, alpha};
    });
    return image;
}

}  // namespace

void paintParticles(std::vector<Artwork>& out) {
    out.push_back({"particle/dot.png", paintDot(), true});
    out.push_back({"particle/star.png", paintStarParticle(), true});
    out.push_back({"particle/spark.png", paintSpark(), true});
    out.push_back({"particle/confetti.png", paintConfetti(), true});
    out.push_back({"particle/smoke.png", paintSmoke(), true});
}

}  // namespace tools

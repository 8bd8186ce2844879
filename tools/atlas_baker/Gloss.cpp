#include "tools/atlas_baker/Gloss.h"

#include <cmath>

#include "tools/imaging/Paint.h"

namespace tools {

void paintSphereBody(Image& image, Point centre, float radius, Rgba base) {
    Rgba light = shade(base, 0.38f);
    Rgba dark = shade(base, -0.42f);
    Point lightSource{centre.x - radius * 0.30f, centre.y - radius * 0.38f};
    fill(image, circle(centre, radius), [=](Point p) {
        float t = std::hypot(p.x - lightSource.x, p.y - lightSource.y) / (radius * 1.55f);
        t = clamp01(t);
        // Light at the source, the plain colour over the middle, dark toward the far edge.
        if (t < 0.45f) return mix(light, base, smoothstep(0.0f, 0.45f, t));
        return mix(base, dark, smoothstep(0.45f, 1.0f, t));
    });
}

void paintSphereGloss(Image& image, Point centre, float radius, Rgba reflected) {
    float r = radius;
    // Reflected light: the lower part of the disc minus a disc shifted up.
    Field crescent =
        subtract(circle(centre, r * 0.86f), circle({centre.x, centre.y - r * 0.16f}, r * 0.86f));
    fill(image, crescent, withAlpha(reflected, 0.45f), r * 0.10f);
    // Main highlight: a tilted ellipse at the upper left, fading downwards.
    Point h{centre.x - r * 0.22f, centre.y - r * 0.50f};
    float top = h.y - r * 0.30f, bottom = h.y + r * 0.30f;
    fill(
        image, ellipse(h, r * 0.52f, r * 0.27f, -28.0f),
        [=](Point p) {
            float t = clamp01((p.y - top) / (bottom - top));
            return Rgba{1, 1, 1, 0.78f * (1 - t) + 0.06f};
        },
        r * 0.05f);
    // A small sharp spot of light.
    fill(image, circle({centre.x - r * 0.58f, centre.y - r * 0.12f}, r * 0.075f),
         Rgba{1, 1, 1, 0.75f}, r * 0.03f);
}

}  // namespace tools

/*
 * Walks the picture pixel by pixel, samples a field or shader at the pixel centre (hence the +
 * 0.5) and blends the colour over what is there. Calls therefore layer in the order they are made.
 * The gradient makers return closures that hold copies of their arguments, so they can outlive the
 * call.
 */
#include "tools/imaging/Paint.h"

#include <cmath>

namespace tools {

void fill(Image& image, const Field& shape, const Shader& shader, float softness) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            Point p{x + 0.5f, y + 0.5f};
            float d = shape(p);
            // With softness 1, d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives 0. With
            // softness 4 the ramp runs from -2 to 2.
            float coverage = clamp01(0.5f - d / softness);
            if (coverage > 0) image.blendOver(x, y, shader(p), coverage);
        }
    }
}

void fill(Image& image, const Field& shape, Rgba colour, float softness) {
    fill(
        image, shape, [colour](Point) { return colour; }, softness);
}

void paintEverywhere(Image& image, const Shader& shader) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.blendOver(x, y, shader({x + 0.5f, y + 0.5f}), 1.0f);
}

Shader verticalGradient(float top, float bottom, Rgba topColour, Rgba bottomColour) {
    return [=](Point p) {
        // The span is the divisor, so top and bottom must differ. From 10 to 30, y = 15 gives
        // 0.25.
        return mix(topColour, bottomColour, clamp01((p.y - top) / (bottom - top)));
    };
}

Shader radialGradient(Point centre, float radius, Rgba inner, Rgba outer) {
    return [=](Point p) {
        float t = clamp01(std::hypot(p.x - centre.x, p.y - centre.y) / radius);
        return mix(inner, outer, t);
    };
}

}  // namespace tools

/*
 * Implements the colour helpers and the pixel store that the painters draw on. Painters hand
 * blendOver straight colours, which it multiplies by alpha as it composites; copying and border
 * work move the stored premultiplied values unchanged, and toRgba8 divides alpha out again at the
 * end. Pixel access outside the picture reads as transparent and writes nothing, so shapes may
 * overlap the edge.
 */
#include "tools/imaging/Image.h"

#include <algorithm>
#include <cmath>

namespace tools {

Rgba hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            alpha};
}

// t is not clamped, so values outside 0 to 1 run past the two colours; callers clamp where that
// matters.
Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The sign picks white or black and the size is the blend: -0.35 turns a channel of 0.8 into 0.52.
Rgba shade(Rgba c, float amount) {
    Rgba target = amount >= 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
    return mix(c, target, std::fabs(amount));
}

Rgba withAlpha(Rgba c, float alpha) {
    c.a = alpha;
    return c;
}

Rgba fromHsv(float hue, float saturation, float value) {
    // Subtracting the floor wraps hues outside one turn, so -0.25 acts as 0.75. For a tiny
    // negative hue the result can round up to a full 6, which the remainder below brings back to
    // sector 0.
    float h = (hue - std::floor(hue)) * 6.0f;
    int sector = static_cast<int>(h) % 6;
    float f = h - std::floor(h);
    float p = value * (1 - saturation);
    float q = value * (1 - saturation * f);
    float t = value * (1 - saturation * (1 - f));
    switch (sector) {
        case 0:
            return {value, t, p, 1};
        case 1:
            return {q, value, p, 1};
        case 2:
            return {p, value, t, 1};
        case 3:
            return {p, q, value, 1};
        case 4:
            return {t, p, value, 1};
        default:
            return {value, p, q, 1};
    }
}

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

float smoothstep(float edge0, float edge1, float v) {
    float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

void Image::blendOver(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
    // What was there keeps the share the new colour leaves open. White at 0.5 over opaque black
    // gives 0.5 in each colour channel and alpha 1.
    float keep = 1 - a;
    d.r = c.r * a + d.r * keep;
    d.g = c.g * a + d.g * keep;
    d.b = c.b * a + d.b * keep;
    d.a = a + d.a * keep;
}

Rgba Image::premultiplied(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::setPremultiplied(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Image::copyFrom(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx)
            setPremultiplied(x + sx, y + sy, src.premultiplied(sx, sy));
}

void Image::extrudeBorder(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    for (int i = 0; i < w; ++i) {
        setPremultiplied(x + i, y - 1, premultiplied(x + i, y));
        setPremultiplied(x + i, y + h, premultiplied(x + i, y + h - 1));
    }
    // Running from -1 to h covers the corners too, and clamping the row picks the nearest one
    // inside. For y = 10 and h = 4, row 9 repeats row 10 and row 14 repeats row 13.
    for (int j = -1; j <= h; ++j) {
        setPremultiplied(x - 1, y + j, premultiplied(x, std::min(std::max(y + j, y), y + h - 1)));
        setPremultiplied(x + w, y + j,
                         premultiplied(x + w - 1, std::min(std::max(y + j, y), y + h - 1)));
    }
}

std::vector<uint8_t> Image::toRgba8() const {
    std::vector<uint8_t> out(pixels_.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba& p = pixels_[i];
        uint8_t alpha = byte(p.a);
        // Un-premultiply; a fully transparent pixel keeps black so equal inputs give equal bytes.
        float inv = p.a > 0 ? 1.0f / p.a : 0.0f;
        // Tests the rounded alpha, so a nearly transparent pixel is cleared as well: alpha 0.001
        // rounds to 0 and its colour is dropped.
        out[i * 4 + 0] = alpha ? byte(p.r * inv) : 0;
        out[i * 4 + 1] = alpha ? byte(p.g * inv) : 0;
        out[i * 4 + 2] = alpha ? byte(p.b * inv) : 0;
        out[i * 4 + 3] = alpha;
    }
    return out;
}

}  // namespace tools

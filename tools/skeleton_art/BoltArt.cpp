#include "tools/skeleton_art/BoltArt.h"

#include <algorithm>
#include <cmath>

#include "tools/imaging/Shapes.h"

namespace tools {

namespace {

// xorshift32: the same seed gives the same bolts on every machine.
class Noise {
  public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}
    // Uniform in [-1, 1].
    float next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state & 0xffffff) / static_cast<float>(0xffffff) * 2.0f - 1.0f;
    }

  private:
    uint32_t _state;
};

// The tip (top rows) fades out over its last stretch, which the board lets overshoot the
// target, so the bolt ends inside what it strikes instead of at a hard edge.
float tipFade(float pictureY) {
    return smoothstep(0, 64, pictureY);
}
// The halo and glow soften at the base too; the core runs to the edge so it meets the origin.
float baseFade(float pictureY) {
    return smoothstep(0, 28, BOLT_LENGTH - pictureY);
}

struct Segment {
    Point a, b;
    float weight;  // 1 on the main bolt, less on forks (thinner, dimmer)
};

// A path from `from` to `to` whose midpoints are pushed sideways, halving the push at each of
// `levels` subdivisions; x stays within [minX, maxX] so the halo never reaches the edges.
std::vector<Point> jaggedPath(Point from, Point to, float amplitude, int levels, float minX,
                              float maxX, Noise& noise) {
    std::vector<Point> points{from, to};
    for (int level = 0; level < levels; ++level) {
        std::vector<Point> finer;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            Point a = points[i], b = points[i + 1];
            float dx = b.x - a.x, dy = b.y - a.y;
            float length = std::hypot(dx, dy);
            // Push across the segment (normal), so steep segments jag sideways.
            float nx = length > 0 ? -dy / length : 1, ny = length > 0 ? dx / length : 0;
            float push = noise.next() * amplitude;
            Point mid{(a.x + b.x) / 2 + nx * push, (a.y + b.y) / 2 + ny * push};
            mid.x = std::clamp(mid.x, minX, maxX);
            finer.push_back(a);
            finer.push_back(mid);
        }
        finer.push_back(points.back());
        points = std::move(finer);
        amplitude *= 0.62f;
    }
    return points;
}

float distanceToSegment(Point p, Point a, Point b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

void addPath(const std::vector<Point>& points, float startWeight, float endWeight,
             std::vector<Segment>& out) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(points.size() - 1);
        out.push_back({points[i], points[i + 1], startWeight + (endWeight - startWeight) * t});
    }
}

Image paintBoltFrame(Noise& noise) {
    const float W = BOLT_WIDTH, L = BOLT_LENGTH, centre = W / 2;
    const float reach = 32;  // farthest the core strays from the centre line
    std::vector<Segment> segments;
    // Base at the bottom edge, tip at the top edge (picture y runs down).
    std::vector<Point> trunk =
        jaggedPath({centre, L}, {centre, 0}, 44, 5, centre - reach, centre + reach, noise);
    addPath(trunk, 1, 1, segments);
    // Two or three forks leave the main bolt upwards to one side and fade out.
    const int forks = 2 + (noise.next() > 0.2f ? 1 : 0);
    for (int f = 0; f < forks; ++f) {
        size_t at = static_cast<size_t>((0.2f + 0.6f * (noise.next() * 0.5f + 0.5f)) *
                                        static_cast<float>(trunk.size() - 1));
        Point start = trunk[at];
        float side = (f % 2 == 0) ? 1.0f : -1.0f;
        float length = 60 + 50 * (noise.next() * 0.5f + 0.5f);
        Point end{
            std::clamp(start.x + side * length * 0.5f, centre - reach - 6, centre + reach + 6),
            std::max(start.y - length, 8.0f)};
        addPath(jaggedPath(start, end, 14, 3, centre - reach - 8, centre + reach + 8, noise), 0.6f,
                0.2f, segments);
    }

    Image image(BOLT_WIDTH, BOLT_LENGTH);
    const Rgba halo = hex(0x4a6cff), body = hex(0x8fd0ff), core = hex(0xffffff);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            Point p{x + 0.5f, y + 0.5f};
            // The strongest contribution of any segment, weighted by its thickness.
            float haloCover = 0, bodyCover = 0, coreCover = 0;
            for (const Segment& s : segments) {
                float d = distanceToSegment(p, s.a, s.b);
                float h = 1 - std::min(d / (22 * s.weight + 4), 1.0f);
                haloCover = std::max(haloCover, h * h * 0.7f * s.weight);
                bodyCover = std::max(bodyCover, clamp01(3.2f * s.weight + 0.8f - d) * s.weight);
                coreCover = std::max(coreCover, clamp01(1.4f * s.weight + 0.5f - d));
            }
            const float tip = tipFade(p.y), base = baseFade(p.y);
            image.blendOver(x, y, halo, haloCover * tip * base);
            image.blendOver(x, y, body, bodyCover * tip);
            image.blendOver(x, y, core, coreCover * std::max(tip, 0.35f));
        }
    }
    return image;
}

// A soft band across the width, brightest on the centre line, reaching zero at the edges.
Image paintGlow() {
    Image image(GLOW_WIDTH, BOLT_LENGTH);
    const Rgba glow = hex(0x6f8cff);
    const float centre = GLOW_WIDTH / 2.0f;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            float across = 1 - std::min(std::fabs(x + 0.5f - centre) / centre, 1.0f);
            const float ends = tipFade(y + 0.5f) * baseFade(y + 0.5f);
            image.blendOver(x, y, glow, across * across * 0.8f * ends);
        }
    }
    return image;
}

}  // namespace

std::vector<BoltPicture> paintBoltPictures(uint32_t seed) {
    Noise noise(seed);
    std::vector<BoltPicture> pictures;
    for (int f = 1; f <= BOLT_FRAMES; ++f)
        pictures.push_back({"bolt_" + std::to_string(f), paintBoltFrame(noise)});
    pictures.push_back({"glow", paintGlow()});
    return pictures;
}

}  // namespace tools

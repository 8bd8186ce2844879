/*
 * Builds shapes as closures from a point to a signed distance. Basic shapes capture their
 * measurements by value, and the combining functions capture whole fields, so a composed shape is
 * a chain of calls evaluated afresh for each point. Turned shapes are made by moving the query
 * point the opposite way, never the shape.
 */
#include "tools/imaging/Shapes.h"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

constexpr float kPi = 3.14159265358979f;

// Turns p about the centre by -angle, so that a shape described unturned appears turned.
Point toLocal(Point p, Point centre, float angleDeg) {
    float a = -angleDeg * kPi / 180.0f;
    float dx = p.x - centre.x, dy = p.y - centre.y;
    return {dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a)};
}

}  // namespace

Field circle(Point centre, float radius) {
    return [=](Point p) { return std::hypot(p.x - centre.x, p.y - centre.y) - radius; };
}

Field ellipse(Point centre, float radiusX, float radiusY, float angleDeg) {
    return [=](Point p) {
        Point q = toLocal(p, centre, angleDeg);
        // k is 1 on the edge. With radii 10 and 5, the point (20, 0) gives k = 2 and along = 10,
        // so the distance is 10. At the centre the ray has no direction, so the smaller radius
        // stands in.
        float k = std::hypot(q.x / radiusX, q.y / radiusY);
        // Scale the normalised distance by the local radius along the ray.
        float along = k > 1e-6f ? std::hypot(q.x, q.y) / k : std::min(radiusX, radiusY);
        return (k - 1) * along;
    };
}

Field roundBox(Point centre, float halfWidth, float halfHeight, float cornerRadius,
               float angleDeg) {
    return [=](Point p) {
        Point q = toLocal(p, centre, angleDeg);
        // Measures from the box shrunk by the corner radius, which is taken off again at the end.
        // For half size 10 x 6 and corner 2, a point 13 to the right has dx = 5 and dy = -4,
        // giving 5 + 0 - 2 = 3. The centre gives 0 - 4 - 2 = -6.
        float dx = std::fabs(q.x) - (halfWidth - cornerRadius);
        float dy = std::fabs(q.y) - (halfHeight - cornerRadius);
        float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
        float inside = std::min(std::max(dx, dy), 0.0f);
        return outside + inside - cornerRadius;
    };
}

Field polygon(std::vector<Point> v) {
    return [v](Point p) {
        float best = 1e30f;
        bool inside = false;
        // j trails i by one and starts at the last vertex, which closes the outline. With no
        // vertices the loop is skipped and the result is 1e30, outside everywhere.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            Point a = v[j], b = v[i];
            float ex = b.x - a.x, ey = b.y - a.y;
            float wx = p.x - a.x, wy = p.y - a.y;
            float len2 = ex * ex + ey * ey;
            float t = len2 > 0 ? std::min(1.0f, std::max(0.0f, (wx * ex + wy * ey) / len2)) : 0;
            best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
            // Each edge crossed by a ray to the right flips inside. The first test is true only
            // when the ends differ in y, so ey is not zero in the division, and a vertex level
            // with p is not counted twice.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ex / ey) inside = !inside;
        }
        return inside ? -best : best;
    };
}

Field star(Point centre, float outerRadius, float innerRadius, int points, float angleDeg) {
    std::vector<Point> v;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outerRadius : innerRadius;
        // Tips and notches alternate every half turn / points: with 5 points, 36 degrees. Minus
        // cosine points up because y runs down.
        float a = (angleDeg / 180.0f + static_cast<float>(i) / points) * kPi;
        v.push_back({centre.x + r * std::sin(a), centre.y - r * std::cos(a)});
    }
    return polygon(v);
}

Field capsule(Point a, Point b, float radius) {
    return [=](Point p) {
        float ex = b.x - a.x, ey = b.y - a.y;
        float wx = p.x - a.x, wy = p.y - a.y;
        float len2 = ex * ex + ey * ey;
        // Clamping t to the segment makes the round ends. When a equals b, t is 0 and the shape is
        // a circle.
        float t = len2 > 0 ? std::min(1.0f, std::max(0.0f, (wx * ex + wy * ey) / len2)) : 0;
        return std::hypot(wx - ex * t, wy - ey * t) - radius;
    };
}

Field unite(Field a, Field b) {
    return [=](Point p) { return std::min(a(p), b(p)); };
}

Field intersect(Field a, Field b) {
    return [=](Point p) { return std::max(a(p), b(p)); };
}

Field subtract(Field a, Field cut) {
    // Negating the cut swaps its inside and outside, so max keeps what is in a and not in cut.
    return [=](Point p) { return std::max(a(p), -cut(p)); };
}

Field grow(Field f, float distance) {
    return [=](Point p) { return f(p) - distance; };
}

Field outline(Field f, float thickness) {
    // With thickness 4, points within 2 of the edge on either side come out negative.
    return [=](Point p) { return std::fabs(f(p)) - thickness * 0.5f; };
}

Field shift(Field f, float dx, float dy) {
    return [=](Point p) { return f({p.x - dx, p.y - dy}); };
}

Field turn(Field f, Point pivot, float angleDeg) {
    return [=](Point p) { return f(unturn(p, pivot, angleDeg)); };
}

Point unturn(Point p, Point pivot, float angleDeg) {
    Point q = toLocal(p, pivot, angleDeg);
    return {pivot.x + q.x, pivot.y + q.y};
}

}  // namespace tools

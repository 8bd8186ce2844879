// Signed distance fields of the shapes the painters draw: negative inside, positive outside,
// in pixels, in picture space (x right, y down). Fields combine by min/max.
#pragma once

#include <functional>
#include <vector>

namespace tools {

struct Point {
    float x = 0, y = 0;
};

using Field = std::function<float(Point)>;

Field circle(Point centre, float radius);
// An ellipse turned by angleDeg (clockwise on the picture); the distance is approximate
// but exact enough for a one-pixel anti-aliased edge.
Field ellipse(Point centre, float radiusX, float radiusY, float angleDeg = 0);
// A rectangle of the given half size with rounded corners, turned by angleDeg.
Field roundBox(Point centre, float halfWidth, float halfHeight, float cornerRadius,
               float angleDeg = 0);
// A closed polygon (any winding); exact distance.
Field polygon(std::vector<Point> points);
// A star with `points` tips, the first tip straight up when angleDeg is 0.
Field star(Point centre, float outerRadius, float innerRadius, int points, float angleDeg = 0);
// A line segment with round ends.
Field capsule(Point a, Point b, float radius);

Field unite(Field a, Field b);
Field intersect(Field a, Field b);
Field subtract(Field a, Field cut);
// Grows (positive) or shrinks (negative) a shape by a distance.
Field grow(Field f, float distance);
// The band of the given thickness centred on the outline of f.
Field outline(Field f, float thickness);
// The same shape moved by (dx, dy).
Field shift(Field f, float dx, float dy);
// The same shape turned about the pivot by angleDeg (clockwise on the picture).
Field turn(Field f, Point pivot, float angleDeg);
// Where a picture point lies in the unturned frame of a shape turned about the pivot.
Point unturn(Point p, Point pivot, float angleDeg);

}  // namespace tools

// A 4x4 transform, column-major as GL expects it: m[col * 4 + row].
// Points are column vectors; a * b applies b first, then a.
#pragma once

#include "engine/math/Vec2.h"

namespace engine {

struct Mat4 {
    float m[16];

    // Identity.
    Mat4();

    static Mat4 translation(float x, float y, float z);
    static Mat4 scale(float x, float y, float z);
    // Rotation about +z by `radians`, counter-clockwise looking down -z.
    static Mat4 rotationZ(float radians);
    static Mat4 rotationX(float radians);
    static Mat4 rotationY(float radians);
    static Mat4 orthographic(float left, float right, float bottom, float top, float zNear,
                             float zFar);

    Mat4 operator*(const Mat4& o) const;
    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }

    Vec3 transformPoint(const Vec3& p) const;
    Vec2 transformPoint(const Vec2& p) const;
    // General inverse; a singular matrix yields the identity.
    Mat4 getInversed() const;
    bool isIdentity() const;

    static const Mat4 IDENTITY;
};

}  // namespace engine

// A 2D affine transform of skeleton space (x right, y up): x' = a x + c y + tx,
// y' = b x + d y + ty. Bones compose them parent first; rotations are in degrees, positive
// clockwise on screen, as everywhere in the engine.
#pragma once

#include <cmath>

#include "engine/math/Vec2.h"

namespace skeleton {

struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Translate, then rotate (clockwise degrees), then scale: T * R * S.
    static Affine fromTransform(float x, float y, float rotationDegrees, float scaleX,
                                float scaleY) {
        const float r = rotationDegrees * static_cast<float>(M_PI) / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        Affine m;
        m.a = cs * scaleX;
        m.b = -sn * scaleX;
        m.c = sn * scaleY;
        m.d = cs * scaleY;
        m.tx = x;
        m.ty = y;
        return m;
    }

    // This transform applied after `inner` (this * inner).
    Affine operator*(const Affine& inner) const {
        Affine m;
        m.a = a * inner.a + c * inner.b;
        m.b = b * inner.a + d * inner.b;
        m.c = a * inner.c + c * inner.d;
        m.d = b * inner.c + d * inner.d;
        m.tx = a * inner.tx + c * inner.ty + tx;
        m.ty = b * inner.tx + d * inner.ty + ty;
        return m;
    }

    engine::Vec2 apply(const engine::Vec2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
};

}  // namespace skeleton

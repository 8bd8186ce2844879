// Interpolation helpers shared by the timed actions.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Vec2.h"

namespace engine {
namespace action_math {

// Exact at both ends: lerp(a, b, 0) == a and lerp(a, b, 1) == b.
inline float lerp(float a, float b, float t) {
    return a * (1 - t) + b * t;
}
inline Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}
// A colour channel or opacity between a and b, rounded and kept in 0..255 (eased t may overshoot).
inline uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = std::round(lerp(float(a), float(b), t));
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace action_math
}  // namespace engine

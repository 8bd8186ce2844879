// The rotation that points a lightning bolt at its victim. A bolt is drawn from its origin
// along +y; the engine's rotation turns clockwise, so a rotation of a degrees carries +y to
// (sin a, cos a).
#pragma once

#include <cmath>

// Degrees in [0, 360): 0 for a victim straight above, 90 to the right, 180 straight below,
// 270 to the left. A victim at the origin itself gets 0.
inline float boltRotation(float dx, float dy) {
    if (dx == 0 && dy == 0) return 0.0f;
    float degrees = std::atan2(dx, dy) * 180.0f / 3.14159265358979f;
    if (degrees < 0) degrees += 360.0f;
    return degrees;
}

// The vertical scale that stretches a bolt of bounding height `height` over `distance`
// pixels (truncated to whole pixels), with a little overshoot into the victim.
inline float boltScale(float distance, float height) {
    return static_cast<float>(static_cast<int>(distance)) / height + 0.15f;
}

// Small numeric helpers of the particle loops, written so that the compiler can run them over
// whole arrays at once (no calls, no branches).
#pragma once

#include <cmath>

namespace particle_math {

// sin and cos of an angle in degrees, to about 1e-7, for any finite angle below 1e7 degrees:
// the angle is reduced to a quarter turn around a multiple of 90 degrees and the polynomials
// are taken on [-45, 45] degrees.
inline void sinCosDegrees(float degrees, float& sine, float& cosine) {
    const float quarter = std::floor(degrees * (1.f / 90.f) + 0.5f);
    const float r = (degrees - quarter * 90.f) * 0.017453292519943295f;
    const float r2 = r * r;
    const float s = r * (1.f + r2 * (-1.f / 6 + r2 * (1.f / 120 + r2 * (-1.f / 5040))));
    const float c = 1.f + r2 * (-0.5f + r2 * (1.f / 24 + r2 * (-1.f / 720 + r2 * (1.f / 40320))));
    const float q = quarter - 4.f * std::floor(quarter * 0.25f);  // 0, 1, 2 or 3
    const bool odd = q == 1.f || q == 3.f;
    const float sinBase = odd ? c : s;
    const float cosBase = odd ? s : c;
    sine = q >= 2.f ? -sinBase : sinBase;
    cosine = (q == 1.f || q == 2.f) ? -cosBase : cosBase;
}

// A colour value scaled to 0..255 as a byte: the integer part, saturated (NaN gives 0).
inline unsigned char toColorByte(float v) {
    v = v > 0.f ? v : 0.f;
    v = v < 255.f ? v : 255.f;
    return static_cast<unsigned char>(static_cast<int>(v));
}

}  // namespace particle_math

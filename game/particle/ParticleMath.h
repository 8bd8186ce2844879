// Small numeric helpers of the particle loops, written so that the compiler can run them over
// whole arrays at once (no calls, no branches).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace particle_math {

// sin and cos of an angle in degrees, to about 1e-7 for angles below 3e8 degrees: the angle
// is reduced to a quarter turn around the nearest multiple of 90 degrees and the polynomials
// are taken on [-45, 45] degrees. Only float arithmetic, so it runs over arrays at once.
inline void sinCosDegrees(float degrees, float& sine, float& cosine) {
    // Whole numbers by the float adder's rounding (exact below 2^22).
    constexpr float kRound = 12582912.f;  // 1.5 * 2^23
    auto nearest = [](float v) { return (v + kRound) - kRound; };
    const float quarter = nearest(degrees * (1.f / 90.f));
    const float r = (degrees - quarter * 90.f) * 0.017453292519943295f;
    const float r2 = r * r;
    const float s = r * (1.f + r2 * (-1.f / 6 + r2 * (1.f / 120 + r2 * (-1.f / 5040))));
    const float c = 1.f + r2 * (-0.5f + r2 * (1.f / 24 + r2 * (-1.f / 720 + r2 * (1.f / 40320))));
    // The quadrant 0..3 and its two bits: odd quadrants swap sine and cosine, the high bit
    // negates the sine, quadrants 1 and 2 negate the cosine.
    const float q = quarter - 4.f * nearest(quarter * 0.25f - 0.375f);
    const float high = nearest(q * 0.5f - 0.25f);
    const float odd = q - 2.f * high;
    const float cosNegative = high + odd - 2.f * high * odd;
    sine = (1.f - 2.f * high) * (s + odd * (c - s));
    cosine = (1.f - 2.f * cosNegative) * (c + odd * (s - c));
}

// `value` where `keep` holds, else +0, chosen by bit masks rather than a branch, so that a loop
// may compute a value it then drops (a division by zero, say) and still run over several
// particles at once.
inline float keptOrZero(bool keep, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits &= 0u - static_cast<uint32_t>(keep);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A colour value scaled to 0..255 as a byte: the integer part, saturated (NaN gives 0).
inline uint32_t toColorByte(float v) {
    v = v > 0.f ? v : 0.f;
    v = v < 255.f ? v : 255.f;
    return static_cast<uint32_t>(static_cast<int32_t>(v));
}

}  // namespace particle_math

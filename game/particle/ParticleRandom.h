// The emitter's fast random numbers: a 32-bit linear congruential state whose low 15 bits become
// the mantissa of a float in [2, 4), shifted to [-1, 1) in steps of 1/16384.
#pragma once

#include <cstdint>
#include <cstring>

struct ParticleRandom {
    uint32_t state = 0;

    explicit ParticleRandom(uint32_t seed = 0) : state(seed) {}

    // The next draw r, -1.0 <= r <= 0.99994.
    float next() {
        state = state * 134775813u + 1u;
        uint32_t bits = ((state & 0x7FFFu) << 8) | 0x40000000u;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value - 3.0f;
    }
};

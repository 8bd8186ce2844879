// The emitter's fast random numbers: a 32-bit linear congruential state whose low 15 bits become
// the mantissa of a float in [2, 4), shifted to [-1, 1) in steps of 1/16384.
#pragma once

#include <cstdint>

namespace particle_random {

// `count` steps of the generator s -> a * s + 1 in one: s -> multiplier * s + increment
// (mod 2^32).
struct Step {
    uint32_t multiplier, increment;
};
constexpr Step steps(uint32_t a, int count) {
    Step step{1u, 0u};
    for (int k = 0; k < count; ++k) step = {step.multiplier * a, step.increment * a + 1u};
    return step;
}

}  // namespace particle_random

struct ParticleRandom {
    uint32_t state = 0;

    explicit ParticleRandom(uint32_t seed = 0) : state(seed) {}

    static constexpr uint32_t kMultiplier = 134775813u;

    // The next draw r, -1.0 <= r <= 0.99994.
    float next() {
        state = state * kMultiplier + 1u;
        return toDraw(state);
    }

    // The next `count` draws into `out`, exactly as `count` calls of next() give them. Eight
    // lanes run the generator eight steps apart, so the steps do not wait for each other.
    void fill(float* out, int count) {
        int i = 0;
        if (count >= 16) {
            uint32_t lane[8];
            uint32_t s = state;
            for (int k = 0; k < 8; ++k) lane[k] = s = s * kMultiplier + 1u;
            uint32_t used = state;
            for (; i + 8 <= count; i += 8) {
                used = lane[7];
                for (int k = 0; k < 8; ++k) out[i + k] = toDraw(lane[k]);
                for (int k = 0; k < 8; ++k)
                    lane[k] = lane[k] * kStride.multiplier + kStride.increment;
            }
            state = used;
        }
        for (; i < count; ++i) out[i] = next();
    }

  private:
    // The low 15 bits as the mantissa of a float in [2, 4), less 3: the same value as
    // m / 16384 - 1, which is exact in float and runs over arrays at once.
    static float toDraw(uint32_t s) {
        return static_cast<float>(static_cast<int32_t>(s & 0x7FFFu)) * (1.f / 16384.f) - 1.f;
    }

    static constexpr particle_random::Step kStride = particle_random::steps(kMultiplier, 8);
};

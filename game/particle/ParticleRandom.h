// The emitter's fast random numbers: a 32-bit linear congruential state whose low 15 bits become
// the mantissa of a float in [2, 4), shifted to [-1, 1) in steps of 1/16384.
#pragma once

#include <cstdint>

namespace particle_random {

// `count` steps of the generator s -> a * s + 1 in one: s -> multiplier * s + increment
// (mod 2^32).
struct Step {
    uint32_t multiplier, increment;
    constexpr uint32_t apply(uint32_t s) const { return multiplier * s + increment; }
};
constexpr Step steps(uint32_t a, int count) {
    Step step{1u, 0u};
    for (int k = 0; k < count; ++k) step = {step.multiplier * a, step.increment * a + 1u};
    return step;
}

// The same as steps(a, count), by squaring: the powers of one step may be taken in any order.
constexpr Step jump(uint32_t a, int count) {
    Step result{1u, 0u}, power{a, 1u};
    for (; count > 0; count >>= 1) {
        if (count & 1)
            result = {power.multiplier * result.multiplier,
                      power.multiplier * result.increment + power.increment};
        power = {power.multiplier * power.multiplier,
                 power.multiplier * power.increment + power.increment};
    }
    return result;
}

// steps(a, 0) to steps(a, count).
template <uint32_t a, int count>
struct FirstSteps {
    Step step[count + 1];
    constexpr FirstSteps() : step() {
        for (int k = 0; k <= count; ++k) step[k] = steps(a, k);
    }
};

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

    // The next `count` draws into `out`, exactly as `count` calls of next() give them. A draw
    // is made of the low 15 bits of the state, and those bits of a step depend only on the low
    // bits before it; so sixteen lanes, sixteen steps apart, run the generator in 16 bits side
    // by side, and the full state jumps ahead at the end.
    void fill(float* out, int count) {
        uint16_t lane[kLanes];
        for (int k = 0; k < kLanes; ++k)
            lane[k] = static_cast<uint16_t>(kFirst.step[k + 1].apply(state));
        // Whole blocks go straight to `out`, the last part through `tail`.
        float tail[kLanes];
        const int whole = count / kLanes * kLanes;
        for (int i = 0; i < count; i += kLanes) {
            float* to = i < whole ? out + i : tail;
            for (int k = 0; k < kLanes; ++k) to[k] = toDraw(lane[k]);
            for (int k = 0; k < kLanes; ++k)
                lane[k] = static_cast<uint16_t>(
                    static_cast<uint32_t>(lane[k]) * kStride16.multiplier + kStride16.increment);
        }
        for (int k = 0; k < count - whole; ++k) out[whole + k] = tail[k];
        state = particle_random::jump(kMultiplier, count).apply(state);
    }

    // Moves on past `count` draws, as that many calls of next() do.
    void skip(int count) { state = particle_random::jump(kMultiplier, count).apply(state); }

  private:
    // The low 15 bits as the mantissa of a float in [2, 4), less 3: the same value as
    // m / 16384 - 1, which is exact in float and runs over arrays at once.
    static float toDraw(uint32_t s) {
        return static_cast<float>(static_cast<int32_t>(s & 0x7FFFu)) * (1.f / 16384.f) - 1.f;
    }

    static constexpr int kLanes = 16;
    static constexpr particle_random::Step kStride = particle_random::steps(kMultiplier, kLanes);
    static constexpr particle_random::FirstSteps<kMultiplier, kLanes> kFirst{};
    // The same step on the low 16 bits.
    static constexpr particle_random::Step kStride16 = {kStride.multiplier & 0xFFFFu,
                                                        kStride.increment & 0xFFFFu};
};

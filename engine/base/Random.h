// The engine's shared random engine: one std::mt19937 for the whole process, so that a host that
// seeds it once (the headless runner does) replays every draw of a run. Game thread only.
//
//   engine::Random::seed(42);
//   float r = engine::Random::realRange(0.0f, 1.0f);   // uniform in [0, 1)
//   int   k = engine::Random::intRange(-100, 100);     // uniform in [-100, 100], both inclusive
//   int   j = engine::random(1, 6);                    // same as intRange; reals give realRange
#pragma once

#include <cstdint>
#include <random>
#include <type_traits>

namespace engine {

class Random {
  public:
    // Until the first seed() the engine is seeded from std::random_device.
    static void seed(uint32_t value);
    static std::mt19937& engine();

    // Uniform real in [a, b); a when a == b. The bounds may come in either order.
    static float realRange(float a, float b);
    static double realRange(double a, double b);
    // Uniform integer in [a, b], both ends included. The bounds may come in either order.
    static int intRange(int a, int b);
};

// Short form: integers draw from [a, b] inclusive, reals from [a, b).
template <typename T>
T random(T a, T b) {
    static_assert(std::is_arithmetic<T>::value, "engine::random takes numbers");
    if constexpr (std::is_floating_point<T>::value)
        return Random::realRange(a, b);
    else
        return static_cast<T>(Random::intRange(static_cast<int>(a), static_cast<int>(b)));
}

}  // namespace engine

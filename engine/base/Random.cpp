/*
 * Draws uniform numbers from one generator, created on first use, so the order of draws anywhere
 * in the process decides what each caller gets.
 */
#include "engine/base/Random.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

template <typename Real>
Real drawReal(Real a, Real b) {
    // Equal bounds return without touching the generator, so such a call does not advance the
    // sequence.
    if (a == b) return a;
    if (b < a) std::swap(a, b);
    Real value = std::uniform_real_distribution<Real>(a, b)(Random::engine());
    // The distribution may round up to b itself; the range is half-open.
    return value < b ? value : std::nextafter(b, a);
}

}  // namespace

std::mt19937& Random::engine() {
    static std::mt19937 shared{std::random_device{}()};
    return shared;
}

void Random::seed(uint32_t value) {
    engine().seed(value);
}

float Random::realRange(float a, float b) {
    return drawReal(a, b);
}

double Random::realRange(double a, double b) {
    return drawReal(a, b);
}

int Random::intRange(int a, int b) {
    if (b < a) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(engine());
}

}  // namespace engine

/*
 * Checks the random helpers by drawing many values after a fixed seed, so a run repeats exactly.
 * Integer ranges must include both ends, real ranges must exclude the upper one, and reseeding
 * must restart the whole sequence across the integer, float and double draws.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/base/Random.h"

namespace {

using engine::Random;

TEST(Random, IntRangeCoversBothEndsAndNothingOutside) {
    Random::seed(7);
    // {3, 3} has a single possible value, and {10, -10} gives its bounds in reverse, hence the min
    // and max below.
    struct Case {
        int a, b;
    } cases[] = {{-100, 100}, {50, 100}, {0, 1}, {3, 3}, {10, -10}};
    for (const auto& c : cases) {
        int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            int v = Random::intRange(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seen.insert(v);
        }
        // With every draw inside the bounds, a full count means no integer was missed: -100..100
        // needs 201 distinct values.
        EXPECT_EQ(seen.size(), size_t(hi - lo + 1)) << c.a << ".." << c.b;
    }
}

TEST(Random, RealRangeIsHalfOpen) {
    Random::seed(11);
    struct Case {
        double a, b;
    } cases[] = {{0.0, 1.0}, {2.5, 5.0}, {1.0, 3.0}, {-1.0, 1.0}};
    for (const auto& c : cases) {
        // Each starts at the opposite end, so the draws pull them apart.
        double lowest = c.b, highest = c.a;
        for (int i = 0; i < 20000; ++i) {
            double v = Random::realRange(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            float f = Random::realRange(float(c.a), float(c.b));
            ASSERT_GE(f, float(c.a));
            ASSERT_LT(f, float(c.b));
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // The draws spread over the range rather than sitting in one corner of it.
        double width = c.b - c.a;
        EXPECT_LT(lowest, c.a + width * 0.01);
        EXPECT_GT(highest, c.b - width * 0.01);
    }
    // An empty range returns its bound, the one exception to the half-open rule.
    EXPECT_EQ(Random::realRange(4.0, 4.0), 4.0);
}

TEST(Random, RealRangeNeverReturnsTheUpperBoundOfATinyRange) {
    // One float step wide: a rounding distribution would hand back b about half the time.
    float a = 1.0f, b = std::nextafter(1.0f, 2.0f);
    // No float lies between a and b, so a is the only valid result.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random::realRange(a, b), a);
}

TEST(Random, SameSeedReplaysTheSameDraws) {
    auto draws = [](uint32_t seed) {
        Random::seed(seed);
        std::vector<double> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(Random::intRange(-100, 100));
            out.push_back(Random::realRange(0.0f, 1.0f));
            out.push_back(engine::random(2.5, 5.0));
        }
        return out;
    };
    EXPECT_EQ(draws(1234), draws(1234));
    EXPECT_NE(draws(1234), draws(1235));
}

}  // namespace

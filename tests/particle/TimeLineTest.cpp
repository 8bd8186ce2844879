/*
 * Checks how a time line turns elapsed time into a value, how time line types map to names and
 * back, and that particle random numbers follow one exact sequence. A checker is given a line of
 * points and interpolates between neighbours; because it can be reused across calls, its answers
 * are compared with those of a new checker. The random tests compute the expected draws from the
 * state itself, then hold bulk filling to the same values and the same final state as single
 * draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/particle/ExtendParticleData.h"
#include "game/particle/ParticleRandom.h"

namespace {

using TimeLine = ExtendParticleData::TimeLine;
using Checker = ExtendParticleData::TimeLineChecker;

// A point's x is a percentage of total and its y the value there; time and total share one unit.
struct EvalCase {
    const char* name;
    std::vector<engine::Vec2> points;
    float time, total, expected;
};

TEST(TimeLine, EvaluatesSegmentsAndExtendsTheEnds) {
    const EvalCase cases[] = {
        {"flat two points", {{0, 5}, {100, 5}}, 0.7f, 2, 5},
        {"flat two points, zero total", {{0, 5}, {100, 5}}, 1, 0, 5},
        {"rising line at 25%", {{0, 0}, {100, 10}}, 1, 4, 2.5f},
        {"extrapolated past the last point", {{0, 0}, {50, 100}}, 3, 3, 200},
        {"extrapolated before the first point", {{10, 10}, {20, 20}}, 0, 1, 0},
        {"second segment of three", {{0, 0}, {50, 10}, {100, 0}}, 3, 4, 5},
        {"first segment of three", {{0, 0}, {50, 10}, {100, 0}}, 1, 4, 5},
        {"exactly on a middle point", {{0, 0}, {50, 10}, {100, 0}}, 2, 4, 10},
        {"no points", {}, 1, 2, 0},
        {"one point", {{30, 7}}, 1, 2, 7},
        {"zero total reads the start", {{0, 3}, {100, 7}}, 1, 0, 3},
        {"step at 50%, just after", {{0, 0}, {50, 10}, {50, 20}, {100, 30}}, 1, 2, 20},
        {"zero-width segment at the end", {{0, 0}, {0, 10}}, 1, 2, 10},
    };
    // The end segments are extended, not clamped: {0, 0}, {50, 100} rises by 2 per percent, so at
    // 100% it gives 200. Where two points share an x, the later one wins, which makes a step: 20,
    // not 10, at 50%. A total of 0 reads the line at 0%.
    for (const auto& c : cases) {
        TimeLine line{c.points, 0, 0};
        Checker checker(-1, &line);
        EXPECT_FLOAT_EQ(checker.getTimeLineValue(c.time, c.total), c.expected) << c.name;
    }
}

TEST(TimeLine, MissingLineIsZero) {
    Checker checker;
    EXPECT_EQ(checker.getTimeLineValue(1, 2), 0);
}

TEST(TimeLine, CachedSegmentGivesTheSameValuesAsAFreshSearch) {
    TimeLine line{{{0, 0}, {10, 5}, {40, -5}, {70, 20}, {100, 0}}, 0, 0};
    Checker reused(-1, &line);
    // The times jump back as well as forward, for example from 90% in the last segment to 20% in
    // the second, and beyond the end, so a remembered segment that no longer fits must be
    // replaced.
    const float times[] = {0, 0.05f, 0.3f, 0.31f, 0.9f, 0.2f, 0.0f, 0.65f, 1.0f, 1.3f, 0.5f};
    for (float t : times) {
        Checker fresh(-1, &line);
        EXPECT_FLOAT_EQ(reused.getTimeLineValue(t, 1), fresh.getTimeLineValue(t, 1)) << t;
    }
}

TEST(TimeLine, NamesCoverAllSixtySixTypes) {
    EXPECT_STREQ(timeLineTypeName(ExtendParticleData::MaxCount), "MaxCount");
    EXPECT_STREQ(timeLineTypeName(ExtendParticleData::StartColorVarA), "StartColorVarA");
    EXPECT_STREQ(timeLineTypeName(ExtendParticleData::BurstInterval), "BurstInterval");
    // Fixed numbers pin the order of the types; inserting one in the middle would shift those
    // after it.
    EXPECT_EQ(ExtendParticleData::BurstInterval, 65);
    EXPECT_EQ(ExtendParticleData::StartColorR, 43);
    EXPECT_EQ(ExtendParticleData::BaseRotation, 59);
    EXPECT_EQ(timeLineTypeName(66), nullptr);
    EXPECT_EQ(timeLineTypeName(-1), nullptr);
    for (int type = 0; type < ExtendParticleData::kTimeLineTypeCount; ++type)
        EXPECT_EQ(timeLineTypeFromName(timeLineTypeName(type)), type);
    // The lookup respects case and gives -1 for a name it does not find.
    EXPECT_EQ(timeLineTypeFromName("life"), -1);
    EXPECT_TRUE(isParticleClockTimeLine(ExtendParticleData::TurnOverLife));
    EXPECT_FALSE(isParticleClockTimeLine(ExtendParticleData::BurstInterval));
}

TEST(ParticleRandom, DrawsFollowTheLinearCongruentialBitPattern) {
    ParticleRandom random(0);
    // state 1, then 134775814 (low 15 bits 1030), then 134775814 * 134775813 + 1.
    EXPECT_FLOAT_EQ(random.next(), -1.0f + 1.0f / 16384);
    EXPECT_FLOAT_EQ(random.next(), -1.0f + 1030.0f / 16384);
    // Unsigned arithmetic wraps at 32 bits, just as the generator's state does.
    uint32_t third = 134775814u * 134775813u + 1u;
    EXPECT_FLOAT_EQ(random.next(), -1.0f + (third & 0x7FFF) / 16384.0f);

    ParticleRandom wide(12345);
    float low = 1, high = -1;
    // The low 15 bits run through all 32768 values before repeating, so 100000 draws are sure to
    // meet both the lowest and the highest one, whatever the seed.
    for (int i = 0; i < 100000; ++i) {
        float r = wide.next();
        float steps = (r + 1.0f) * 16384.0f;
        // Each draw is a whole number of 1/16384 steps above -1, which a float holds exactly.
        ASSERT_EQ(steps, std::floor(steps));
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_EQ(low, -1.0f);
    EXPECT_FLOAT_EQ(high, 32767.0f / 16384 - 1);
}

TEST(ParticleRandom, BulkDrawsAreTheSequenceOfSingleDraws) {
    // Counts below, at and around the lane blocks, from seeds whose low bits differ.
    for (uint32_t seed : {0u, 1u, 12345u, 0x8000FFFFu, 0xFFFFFFFFu}) {
        for (int count : {0, 1, 15, 16, 31, 32, 33, 47, 48, 100, 1000, 4099}) {
            ParticleRandom bulk(seed), single(seed);
            // The extra last element holds 7, which no draw can equal as they all stay below 1.
            std::vector<float> draws(static_cast<size_t>(count) + 1, 7.f);
            bulk.fill(draws.data(), count);
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(draws[static_cast<size_t>(i)], single.next())
                    << "seed " << seed << ", draw " << i << " of " << count;
            EXPECT_EQ(draws.back(), 7.f) << "nothing written past the count";
            // Equal states mean that single draws made after a bulk fill carry on the same
            // sequence.
            EXPECT_EQ(bulk.state, single.state) << "seed " << seed << ", count " << count;
        }
    }
    for (int count : {0, 1, 2, 3, 16, 1000, 65537})
        EXPECT_EQ(particle_random::jump(ParticleRandom::kMultiplier, count).apply(99u),
                  particle_random::steps(ParticleRandom::kMultiplier, count).apply(99u))
            << count;
}

}  // namespace

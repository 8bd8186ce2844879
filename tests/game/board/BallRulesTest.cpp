// The number rules of the board: sizes, label sizes, lowest index in play, next shots, voices.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "game/board/BallRules.h"
#include "game/data/LevelRules.h"

namespace {

// One row: the ball's index, the lowest index in play, the base diameter and the diameter expected
// from them.
struct SizeCase {
    int index, minIndex, baseDiameter;
    float diameter;
};

TEST(BallRules, DiameterFollowsTheIndexAboveTheLowestInPlay) {
    // The factor is 0.9 for the lowest index and grows by 0.1 per step above it. Index 8 with
    // lowest 3 and base 100 gives 100 * (0.9 + 5 * 0.1) = 140.
    const SizeCase cases[] = {
        {1, 1, 90, 81.0f},   {2, 1, 90, 90.0f},  {3, 1, 90, 99.0f},
        {4, 1, 90, 108.0f},  {4, 2, 90, 99.0f},  {2, 2, 90, 81.0f},
        {8, 3, 100, 140.0f}, {3, 3, 100, 90.0f}, {12, 1, 90, 180.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ballDiameter(c.index, c.minIndex, c.baseDiameter), c.diameter)
            << "index " << c.index << " minIndex " << c.minIndex;
}

TEST(BallRules, FontSizeIs36OneAboveTheAimStepAndMoves1Point8PerIndex) {
    // The size is 36 * (1 + 0.05 * (index - aimIndex - 1)). For index 1 and aim 4 that is 36 * 0.8
    // = 28.8.
    const struct {
        int index, aimIndex;
        float size;
    } cases[] = {{1, 1, 34.2f},  {2, 1, 36.0f}, {3, 1, 37.8f},
                 {12, 1, 54.0f}, {5, 4, 36.0f}, {1, 4, 28.8f}};
    for (const auto& c : cases)
        EXPECT_NEAR(ballFontSize(c.index, c.aimIndex), c.size, 1e-4f) << "index " << c.index;
    // A stored aim step from a damaged file does not overflow the difference.
    EXPECT_FLOAT_EQ(ballFontSize(2, INT_MIN), float((2147483649.0 * 0.05 + 1.0) * 36.0));
}

TEST(BallRules, LowestIndexInPlayWithAndWithoutTheDifficultyShift) {
    const struct {
        int aimIndex, begin, end, hard, minIndex;
    } cases[] = {
        {1, 5, 10, 0, 1},
        {3, 5, 10, 0, 1},
        {4, 5, 10, 0, 2},
        {5, 0, 80, 2, 1},
        {5, 0, 80, 0, 3},
        {6, 0, 80, 2, 2},
        {12, 5, 10, 3, 10},
        {10, 5, 10, 3, 5},
        {11, 5, 10, 3, 9},
        {5, 5, 10, 3, 1},
        {4, 5, 10, 3, 2},
        // Every new shot stays a ball index, whatever the shift or the stored target step:
        // the lowest index keeps within 1 and 77 (shots 77 to 80), with no overflow.
        {8, 0, 80, -100, 77},
        {8, 0, 80, INT_MIN, 77},
        {8, 0, 80, INT_MAX, 1},
        {INT_MAX, 0, INT_MAX, 0, 77},
        {INT_MIN, INT_MIN, 0, INT_MAX, 1},
        {79, 0, 80, 0, 77},
        {INT_MAX, 0, INT_MAX, INT_MIN, 77},
    };
    for (const auto& c : cases) {
        const int lowest = computeMinIndex(c.aimIndex, c.begin, c.end, c.hard);
        EXPECT_EQ(lowest, c.minIndex) << "aim index " << c.aimIndex << " hard " << c.hard;
        EXPECT_LE(nextBallIndex(lowest, SHOT_INDEX_SPREAD - 1), MAX_BALL_INDEX);
    }
}

TEST(BallRules, NextBallsAreTheFourIndicesFromTheLowestInPlay) {
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(nextBallIndex(1, r), 1 + r % 4);
        EXPECT_EQ(nextBallIndex(3, r), 3 + r % 4);
    }
    // The remainder is taken before adding: 2147483647 % 4 is 3, and 3 + 3 = 6. Adding first would
    // overflow int.
    EXPECT_EQ(nextBallIndex(3, 2147483647), 6);
}

TEST(BallRules, MergeVoiceByComboCount) {
    const struct {
        int combo;
        const char* voice;
    } cases[] = {{0, ""},
                 {1, ""},
                 {2, ""},
                 {3, "ui://Package1/sfx_voice1"},
                 {4, "ui://Package1/sfx_voice1"},
                 {5, "ui://Package1/sfx_voice2"},
                 {6, "ui://Package1/sfx_voice2"},
                 {7, "ui://Package1/sfx_voice3"},
                 {8, "ui://Package1/sfx_voice3"},
                 {9, "ui://Package1/sfx_voice4"},
                 {40, "ui://Package1/sfx_voice4"}};
    // From 3 to 8 each voice serves two neighbouring counts. From 9 on the fourth one stays, as 40
    // shows.
    for (const auto& c : cases) EXPECT_EQ(mergeVoice(c.combo), c.voice) << "combo " << c.combo;
}

TEST(BallRules, RestoredBallsBounceByTheDrawModThree) {
    // The bounce is 0.4 plus 0.1 for each unit of the remainder: 4 % 3 = 1 gives 0.5 and 8 % 3 = 2
    // gives 0.6.
    EXPECT_FLOAT_EQ(restoredRestitution(0), 0.4f);
    EXPECT_FLOAT_EQ(restoredRestitution(4), 0.5f);
    EXPECT_FLOAT_EQ(restoredRestitution(8), 0.6f);
}

}  // namespace

// The most balls a board can hold is an upper bound: a hexagonal lattice of the smallest balls
// in play, counted row by row inside the board, never holds more, and holds nearly as many.
TEST(BallRules, NoBoardHoldsMoreBallsThanItsBound) {
    const struct {
        float width, height;
        int baseDiameter;
    } boards[] = {{720, 1280, 90}, {720, 1000, 90}, {720, 1600, 90}, {400, 300, 50}};
    for (const auto& b : boards) {
        const double r = 0.45 * b.baseDiameter + 1;  // the smallest ball's body
        int lattice = 0;
        for (double y = r, row = 0; y + r <= b.height; y += r * std::sqrt(3.0), ++row)
            for (double x = r + (int(row) % 2) * r; x + r <= b.width; x += 2 * r) ++lattice;
        const int most = maxBallsOnBoard(b.width, b.height, b.baseDiameter);
        EXPECT_GE(most, lattice) << b.width << " x " << b.height;
        EXPECT_LE(most, lattice * 1.3) << b.width << " x " << b.height;
        EXPECT_LT(most, 300);  // a few hundred at most
    }
    EXPECT_EQ(maxBallsOnBoard(720, 1280, 90), 154);
    EXPECT_EQ(maxBallsOnBoard(0, 1280, 90), 0);
    EXPECT_EQ(maxBallsOnBoard(720, 1280, 0), 0);
}

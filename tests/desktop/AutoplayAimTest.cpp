// The autoplay bot's aim on a real board: a ball of the same number that the straight shot
// meets first, else the spot with the most room.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/tools/AutoplayAim.h"
#include "tests/game/board/BoardFixture.h"

namespace {

using namespace boardtest;

class AutoplayAim : public BoardTest {
  protected:
    // The waiting ball's number, and another.
    int same() { return waiting()->index; }
    int other() { return waiting()->index == 1 ? 2 : 1; }
    float top() const { return kHeight - 80.f; }
};

}  // namespace

TEST_F(AutoplayAim, AimsAtAReachableBallOfTheSameNumber) {
    makeBoard();
    ASSERT_NE(waiting(), nullptr);
    addBall(other(), {200, top()});
    addBall(same(), {520, top()});
    float x = 0;
    ASSERT_TRUE(desktop::chooseAim(layer, x));
    EXPECT_NEAR(x, 520, 0.5);
}

TEST_F(AutoplayAim, ABallHiddenBehindAnotherIsNotAimedAt) {
    makeBoard();
    ASSERT_NE(waiting(), nullptr);
    addBall(same(), {520, top()});
    // Straight below it, between it and the launch line.
    addBall(other(), {520, top() - 200});
    float x = 0;
    ASSERT_TRUE(desktop::chooseAim(layer, x));
    EXPECT_GT(std::fabs(x - 520), 60) << "aimed at the hidden ball";
}

TEST_F(AutoplayAim, WithoutAMatchItAimsWhereThePileLeavesTheMostRoom) {
    makeBoard();
    ASSERT_NE(waiting(), nullptr);
    // A pile of other numbers over the left two thirds, reaching far down.
    for (float y = top(); y > top() - 500; y -= 100)
        for (float px = 60; px < kWidth * 0.66f; px += 100) addBall(other(), {px, y});
    float x = 0;
    ASSERT_TRUE(desktop::chooseAim(layer, x));
    EXPECT_GT(x, kWidth * 0.66f);
    EXPECT_FALSE(desktop::pileIsHigh(layer));
}

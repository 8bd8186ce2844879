// The autoplay bot's aim on a real board: a ball of the same number that the straight shot
// meets first, else the spot with the most room; the weak and the random bots' hands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/tools/AutoplayAim.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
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

TEST_F(AutoplayAim, TheBoardNamesTheBallTheGuideLineMeetsFirst) {
    makeBoard();
    ASSERT_NE(waiting(), nullptr);
    Bullet* high = addBall(other(), {300, top()});
    Bullet* low = addBall(other(), {300, top() - 300});
    const GameLayer::UpwardHit below = layer->nearestHitAbove(300);
    EXPECT_TRUE(below.hit);
    EXPECT_EQ(below.ball, low);
    EXPECT_NE(below.ball, high);
    // Past both balls the ray meets the top wall, which is no ball.
    const GameLayer::UpwardHit free = layer->nearestHitAbove(600);
    EXPECT_EQ(free.ball, nullptr);
    EXPECT_GT(free.fraction, below.fraction);
}

TEST_F(AutoplayAim, MatchesAreRankedNearestTheLaunchLineFirst) {
    makeBoard();
    ASSERT_NE(waiting(), nullptr);
    addBall(same(), {150, top()});
    addBall(same(), {360, top() - 400});
    addBall(same(), {570, top() - 200});
    const std::vector<float> aims = desktop::rankedAims(layer);
    ASSERT_EQ(aims.size(), 3u);
    EXPECT_NEAR(aims[0], 360, 0.5);
    EXPECT_NEAR(aims[1], 570, 0.5);
    EXPECT_NEAR(aims[2], 150, 0.5);
}

TEST_F(AutoplayAim, EachSkillAimsAsItsHandAllows) {
    makeBoard();
    ASSERT_NE(waiting(), nullptr);
    addBall(same(), {150, top()});
    addBall(same(), {360, top() - 400});
    addBall(same(), {570, top() - 200});
    addBall(same(), {650, top() - 100});
    const std::vector<float> aims = desktop::rankedAims(layer);
    ASSERT_EQ(aims.size(), 4u);
    auto aimsOf = [&](desktop::BotSkill skill, uint32_t seed) {
        desktop::BotAim hand(skill, seed);
        std::vector<float> out;
        for (int i = 0; i < 200; ++i) {
            float x = -1;
            EXPECT_TRUE(hand.choose(layer, x));
            out.push_back(x);
        }
        return out;
    };
    for (float x : aimsOf(desktop::BotSkill::BEST, 1)) EXPECT_FLOAT_EQ(x, aims[0]);
    // The weak hand strays around one of the three best shots, each often, the fourth
    // hardly ever.
    int nearestTo[4] = {0, 0, 0, 0};
    for (float x : aimsOf(desktop::BotSkill::WEAK, 1)) {
        int nearest = 0;
        for (int i = 1; i < 4; ++i)
            if (std::fabs(x - aims[i]) < std::fabs(x - aims[nearest])) nearest = i;
        ++nearestTo[nearest];
    }
    for (int i = 0; i < 3; ++i) EXPECT_GT(nearestTo[i], 25) << "shot " << i;
    EXPECT_LT(nearestTo[3], 20);
    // The random hand goes anywhere on the board.
    const std::vector<float> random = aimsOf(desktop::BotSkill::RANDOM, 1);
    EXPECT_LT(*std::min_element(random.begin(), random.end()), kWidth * 0.2f);
    EXPECT_GT(*std::max_element(random.begin(), random.end()), kWidth * 0.8f);
    // The same seed gives the same hand; another seed another.
    EXPECT_EQ(aimsOf(desktop::BotSkill::WEAK, 7), aimsOf(desktop::BotSkill::WEAK, 7));
    EXPECT_NE(aimsOf(desktop::BotSkill::WEAK, 7), aimsOf(desktop::BotSkill::WEAK, 8));
}

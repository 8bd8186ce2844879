// Who merges with whom, and who survives, for a pair of balls of one contact.
#include <gtest/gtest.h>

#include "game/board/LargestGroup.h"
#include "game/board/OverflowDetector.h"
#include "game/board/PairingRule.h"

namespace {

// The rule, the group choice and their tests need only these members, and the tested functions
// take this local type directly, so they must be generic over the ball type. Keep the member
// order: the tables fill balls by position, so {2, BALL_IDLE, true} is a wild ball of index 2 and
// {3} is a plain idle one.
struct TestBall {
    int index = 1;
    BallState state = BALL_IDLE;
    bool magnum = false;
};

// The rule is not symmetric, so a and b cannot be swapped in a row without changing its outcome.
// When exactly one ball is wild, that one is consumed whichever side it stands on; otherwise A is
// consumed and B goes on as the merging ball. A pair with a ball that is not idle is refused and
// both states stay as they were.
TEST(PairingRule, TableOfPairs) {
    const struct {
        const char* what;
        TestBall a, b;
        bool merges;
        BallState aAfter, bAfter;
    } cases[] = {
        {"equal plain: B survives", {3}, {3}, true, BALL_CONSUMED, BALL_MERGING},
        {"different plain", {3}, {4}, false, BALL_IDLE, BALL_IDLE},
        {"wild A, other index", {2, BALL_IDLE, true}, {6}, true, BALL_CONSUMED, BALL_MERGING},
        {"wild B, other index", {6}, {2, BALL_IDLE, true}, true, BALL_MERGING, BALL_CONSUMED},
        {"wild A, same index", {4, BALL_IDLE, true}, {4}, true, BALL_CONSUMED, BALL_MERGING},
        {"wild B, same index", {4}, {4, BALL_IDLE, true}, true, BALL_MERGING, BALL_CONSUMED},
        {"two wild, same index: A absorbed",
         {4, BALL_IDLE, true},
         {4, BALL_IDLE, true},
         true,
         BALL_CONSUMED,
         BALL_MERGING},
        {"two wild, other index: A absorbed",
         {4, BALL_IDLE, true},
         {5, BALL_IDLE, true},
         true,
         BALL_CONSUMED,
         BALL_MERGING},
        {"A growing", {3, BALL_GROWING}, {3}, false, BALL_GROWING, BALL_IDLE},
        {"B consumed", {3}, {3, BALL_CONSUMED}, false, BALL_IDLE, BALL_CONSUMED},
        {"wild with a merging ball",
         {3, BALL_IDLE, true},
         {5, BALL_MERGING},
         false,
         BALL_IDLE,
         BALL_MERGING},
    };
    for (const auto& c : cases) {
        // The rule writes the new states into its arguments, so it gets copies and the constant
        // row still holds the input for the index check below.
        TestBall a = c.a, b = c.b;
        EXPECT_EQ(applyPairingRule(a, b), c.merges) << c.what;
        EXPECT_EQ(a.state, c.aAfter) << c.what;
        EXPECT_EQ(b.state, c.bAfter) << c.what;
        EXPECT_EQ(a.index, c.a.index) << c.what;  // the rule never changes numbers
    }
}

TEST(PairingRule, ABallTakesPartInOneMergeAtATime) {
    TestBall x{5}, y{5}, z{5};
    EXPECT_TRUE(applyPairingRule(x, y));
    // The first call left y merging, so y is refused with z although both carry a 5. The next call
    // does the same for the consumed x, this time as the second argument.
    EXPECT_FALSE(applyPairingRule(y, z));
    EXPECT_FALSE(applyPairingRule(z, x));
    EXPECT_EQ(z.state, BALL_IDLE);
}

// Runs the group choice and turns the chosen pointers back into positions on the board, which are
// easier to list in a table. The subtraction is valid only while the vector keeps its storage, so
// the board must not grow in between.
std::vector<int> chosenIndices(std::vector<TestBall>& board) {
    std::vector<TestBall*> balls;
    // The loop variable has to be a reference; the address of a copy would not point into the
    // board.
    for (auto& b : board) balls.push_back(&b);
    std::vector<TestBall*> out;
    chooseLargestGroup(balls, out);
    std::vector<int> result;
    for (TestBall* b : out) result.push_back(static_cast<int>(b - board.data()));
    return result;
}

// Size decides first, then the lower index. In {5, 3, 5, 3, 5} the three 5s beat the two 3s and
// come out as positions 0, 2, 4, in board order.
TEST(LargestGroup, TableOfBoards) {
    const struct {
        const char* what;
        std::vector<int> indices;
        std::vector<int> chosen;  // positions on the board
    } cases[] = {
        {"tie of two: lower index", {1, 1, 2, 2, 3}, {0, 1}},
        {"three 4s", {1, 2, 2, 2, 3, 3}, {1, 2, 3}},
        {"groups of one: the lowest single", {1, 2, 3}, {0}},
        {"order of the body list is kept", {5, 3, 5, 3, 5}, {0, 2, 4}},
        {"larger group of a higher index", {1, 1, 9, 9, 9}, {2, 3, 4}},
        {"empty board", {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<TestBall> board;
        for (int i : c.indices) board.push_back({i});
        EXPECT_EQ(chosenIndices(board), c.chosen) << c.what;
    }
}

TEST(LargestGroup, OnlyIdleBallsCount) {
    // There are four 2s but only two are idle, so the three idle 3s at positions 4 to 6 win.
    // Counting busy balls would choose the 2s.
    std::vector<TestBall> board = {{2}, {2}, {2, BALL_GROWING}, {2, BALL_CONSUMED}, {3}, {3}, {3}};
    EXPECT_EQ(chosenIndices(board), (std::vector<int>{4, 5, 6}));
}

// The output is not cleared when nothing is chosen, so a caller that reuses its vector cannot take
// a filled one as a sign of a new choice. The marker makes that visible, since an empty vector
// would look the same either way.
TEST(LargestGroup, NoIdleBallLeavesTheOutputAsItWas) {
    TestBall busy{2, BALL_MERGING};
    TestBall marker{7};
    std::vector<TestBall*> balls = {&busy};
    std::vector<TestBall*> out = {&marker};
    chooseLargestGroup(balls, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], &marker);
}

TEST(OverflowDetector, SixtiethBlockedReportInARowEndsTheRound) {
    int blocked = 0;
    // The loop makes 59 reports, one short of the end. A scale of exactly 0.1 still counts as
    // blocked, while the next test uses 0.11 as free room.
    for (int i = 1; i < 60; ++i) EXPECT_FALSE(countBlockedReport(blocked, 0.1f, true, true));
    EXPECT_EQ(blocked, 59);
    EXPECT_TRUE(countBlockedReport(blocked, 0.05f, true, true));
}

TEST(OverflowDetector, FreeRoomOrABoardNotReadyStartsTheCountAgain) {
    const struct {
        const char* what;
        float scale;
        bool ready;
    } breaks[] = {{"free room", 0.11f, true}, {"board not ready", 0.0f, false}};
    for (const auto& b : breaks) {
        int blocked = 0;
        // With 59 reports counted, the breaking report is the 60th in a row, so it would end the
        // round if it did not reset the count.
        for (int i = 0; i < 59; ++i) countBlockedReport(blocked, 0.0f, true, true);
        EXPECT_FALSE(countBlockedReport(blocked, b.scale, b.ready, true)) << b.what;
        EXPECT_EQ(blocked, 0) << b.what;
        // After the break a full run is needed again: 59 reports pass and the next one ends the
        // round.
        for (int i = 0; i < 59; ++i)
            EXPECT_FALSE(countBlockedReport(blocked, 0.0f, true, true)) << b.what;
        EXPECT_TRUE(countBlockedReport(blocked, 0.0f, true, true)) << b.what;
    }
}

// A finger on the board neither restarts nor holds the count; the round ends at the first
// report from the 60th on with the finger up, however the finger comes and goes.
TEST(OverflowDetector, AFingerDownOnlyDefersTheEndUntilItLifts) {
    const struct {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*fingerDown)(int report);  // report counted from 1
        int endsAt;
    } cases[] = {
        {"no finger", [](int) { return false; }, 60},
        {"taps: down 3 reports of every 4", [](int r) { return r % 4 != 0; }, 60},
        {"taps: down from the 57th to the 62nd", [](int r) { return r >= 57 && r <= 62; }, 63},
        {"held from the 30th to the 100th", [](int r) { return r >= 30 && r <= 100; }, 101},
    };
    for (const auto& c : cases) {
        int blocked = 0, ended = 0;
        // The loop stops at the first report that ends the round. If none does within 200, ended
        // stays 0, which matches no row. With taps of 3 in 4 the finger is up at report 60, as 60
        // % 4 is 0, so nothing is deferred.
        for (int r = 1; r <= 200 && !ended; ++r)
            if (countBlockedReport(blocked, 0.05f, true, !c.fingerDown(r))) ended = r;
        EXPECT_EQ(ended, c.endsAt) << c.what;
        // The count stops at 60 while a finger holds back the end; in the last row the reports go
        // on to 101 without raising it further.
        EXPECT_LE(blocked, 60) << c.what;
    }
}

}  // namespace

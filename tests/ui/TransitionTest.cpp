/*
 * Checks the timeline arithmetic on its own and then the player built on it. The pure functions
 * are given times directly, while the Transition tests step the shared TweenManager at 1/60 s
 * without a director or nodes, and a recorder takes the place of the component that would receive
 * the values. The tests that need a timeline share one of 2 s, so 120 frames make one run and the
 * extra frame in 121 absorbs float rounding.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "ui/transition/Timeline.h"
#include "ui/transition/Transition.h"
#include "ui/tween/TweenManager.h"

namespace {

constexpr float DT = 1.0f / 60;

// Records the last value each child property received.
class Recorder : public ui::TransitionTarget {
  public:
    void applyTransitionValue(int child, ui::TransitionProperty p, const float v[2]) override {
        last[{child, static_cast<int>(p)}] = {v[0], v[1]};
        ++applied;
    }
    std::pair<float, float> get(int child, ui::TransitionProperty p) const {
        // at() throws if the property was never applied, so reading a value too early fails the
        // test instead of giving zeros.
        return last.at({child, static_cast<int>(p)});
    }
    std::map<std::pair<int, int>, std::pair<float, float>> last;
    int applied = 0;
};

// Child 0 moves from x 0 to 100 in the first second (linear), then fades out in the second.
ui::TransitionDef flyAndFade() {
    ui::TransitionDef def;
    def.name = "t0";
    ui::TransitionItemDef move;
    move.targetIndex = 0;
    move.property = ui::TransitionProperty::XY;
    move.duration = 1;
    // The start value and start time keep their defaults, which the tests need to be 0: a sample
    // at 0.25 s must give x = 25.
    move.to[0] = 100;
    move.ease = ui::EaseType::Linear;
    ui::TransitionItemDef fade;
    fade.targetIndex = 0;
    fade.property = ui::TransitionProperty::Alpha;
    fade.time = 1;
    fade.duration = 1;
    fade.from[0] = 1;
    fade.to[0] = 0;
    fade.ease = ui::EaseType::Linear;
    def.items = {move, fade};
    return def;
}

// A finished play stays at the end of its last run: 6 s over three runs of 2 s gives run 2 at
// local time 2, not run 3 at 0. With endless runs, 101 s gives run 50 at 1 s. A total of 0 is
// finished at once.
TEST(Timeline, PlayPositionCountsDelayRunsAndEnd) {
    struct Case {
        float elapsed, delay, total;
        int times;
        bool started, finished;
        int run;
        float local;
    } cases[] = {
        {0.5f, 1, 2, 1, false, false, 0, 0},  // still in the delay
        {1.5f, 1, 2, 1, true, false, 0, 0.5f},
        {3.0f, 1, 2, 1, true, true, 0, 2},  // one run of 2 s after 1 s: over at 3 s
        {4.5f, 0, 2, 3, true, false, 2, 0.5f},
        {6.0f, 0, 2, 3, true, true, 2, 2},
        {101.f, 0, 2, -1, true, false, 50, 1},  // forever
        {0.0f, 0, 0, 1, true, true, 0, 0},      // instant steps only
        {5.0f, 0, 2, 0, true, true, 0, 2},      // times 0 counts as 1
    };
    for (const Case& c : cases) {
        ui::PlayPosition p = ui::playPosition(c.elapsed, c.delay, c.total, c.times);
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(p.started, c.started);
        EXPECT_EQ(p.finished, c.finished);
        EXPECT_EQ(p.run, c.run);
        EXPECT_NEAR(p.localTime, c.local, 1e-4);
    }
}

TEST(Timeline, LaterStepsOverrideAndUnstartedStepsGiveNothing) {
    ui::TransitionDef def = flyAndFade();
    std::vector<ui::TimelineSample> s;
    ui::sampleTimeline(def, 0.25f, &s);
    ASSERT_EQ(s.size(), 1u);  // the fade has not started
    EXPECT_NEAR(s[0].value[0], 25, 1e-4);
    s.clear();
    ui::sampleTimeline(def, 1.5f, &s);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].value[0], 100);  // the move holds its end value
    EXPECT_NEAR(s[1].value[0], 0.5f, 1e-4);
}

class TransitionTest : public ::testing::Test {
  protected:
    // The manager is a singleton, so a leftover tween would step in the next test. TearDown runs
    // while def and target still exist.
    void TearDown() override { ui::TweenManager::getInstance()->killAll(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) ui::TweenManager::getInstance()->update(DT);
    }
    ui::TransitionDef def = flyAndFade();
    Recorder target;
};

TEST_F(TransitionTest, PlayOnceAppliesTheStartAtOnceAndCompletesAtTheEnd) {
    ui::Transition t(&def, &target);
    int done = 0;
    t.play([&] { ++done; });
    EXPECT_TRUE(t.isPlaying());
    EXPECT_EQ(target.get(0, ui::TransitionProperty::XY).first, 0);
    frames(60);  // 1 s
    EXPECT_NEAR(target.get(0, ui::TransitionProperty::XY).first, 100, 1e-3);
    frames(59);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(t.isPlaying());
    frames(2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.isPlaying());
    EXPECT_EQ(target.get(0, ui::TransitionProperty::Alpha).first, 0);
    frames(60);
    EXPECT_EQ(done, 1);
}

TEST_F(TransitionTest, DelayHoldsTheTargetsAndCountsAsPlaying) {
    ui::Transition t(&def, &target);
    int done = 0;
    t.play([&] { ++done; }, 1, 0.5f);
    frames(29);
    EXPECT_EQ(target.applied, 0);
    EXPECT_TRUE(t.isPlaying());
    frames(2 + 60);
    EXPECT_GT(target.applied, 0);
    // 91 frames less the 0.5 s delay put the timeline at about 1.02 s. One frame moves x by 1.67,
    // so the tolerance of 2 allows for a frame of lag.
    EXPECT_NEAR(target.get(0, ui::TransitionProperty::XY).first, 100, 2);
    frames(60);
    EXPECT_EQ(done, 1);
}

TEST_F(TransitionTest, RepeatsRestartTheTimelineAndCompleteAfterTheLastRun) {
    ui::Transition t(&def, &target);
    int done = 0;
    t.play([&] { ++done; }, 2);
    frames(121);  // first run over, second run just begun
    // The second run is about 0.02 s old, where x is near 1.7; without a restart it would still be
    // 100.
    EXPECT_LT(target.get(0, ui::TransitionProperty::XY).first, 5);
    EXPECT_EQ(done, 0);
    frames(120);
    EXPECT_EQ(done, 1);
}

TEST_F(TransitionTest, StopJumpsToTheEndAndSendsTheCompletionOnlyWhenAsked) {
    ui::Transition t(&def, &target);
    int done = 0;
    t.play([&] { ++done; });
    frames(10);
    t.stop();
    EXPECT_FALSE(t.isPlaying());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(target.get(0, ui::TransitionProperty::XY).first, 100);
    EXPECT_EQ(target.get(0, ui::TransitionProperty::Alpha).first, 0);
    t.play([&] { ++done; });
    t.stop(false, true);
    // The count is 1 and not 2 because the plain stop() dropped the first play's completion.
    EXPECT_EQ(done, 1);
}

TEST_F(TransitionTest, TheCompletionMayPlayAgainOrDestroyTheTransition) {
    auto* t = new ui::Transition(&def, &target);
    int runs = 0;
    // The lambda captures itself by reference, so again has to outlive the runs. The first two
    // completions restart the timeline and the third deletes t, which is why t is on the heap.
    std::function<void()> again = [&] {
        if (++runs < 3)
            t->play(again);
        else
            delete t;  // the owner goes away inside the callback
    };
    t->play(again);
    frames(121 * 3);
    EXPECT_EQ(runs, 3);
    // Further frames would expose a step still aimed at the deleted transition.
    frames(10);
}

}  // namespace

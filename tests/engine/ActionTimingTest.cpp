// When actions step: the first step counts no time, the step whose elapsed time reaches the
// duration finishes, instant actions run in their first step, and composites hand over
// within a step. Expected positions come from the elapsed time of each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"

namespace {

using actiontest::FRAME;
using actiontest::Record;
using actiontest::RecordingAction;
using engine::Vec2;

class ActionTimingTest : public actiontest::ActionTest {};

// Frame j (1-based) after the start has counted (j - 1) frames.
double elapsedAtFrame(int j) {
    return (j - 1) * double(FRAME);
}

TEST_F(ActionTimingTest, FirstStepCountsNoTimeAndTheReachingStepFinishes) {
    Record& record = newRecord();
    engine::Node* node = addNode();
    node->runAction(RecordingAction::create(0.5f, &record));
    EXPECT_TRUE(record.times.empty());  // nothing runs before the next frame
    frames(30);
    ASSERT_EQ(record.times.size(), 30u);
    EXPECT_EQ(record.times[0], 0.0f);
    for (int j = 1; j <= 30; ++j) {
        EXPECT_NEAR(record.times[j - 1], elapsedAtFrame(j) / 0.5, 1e-5) << "frame " << j;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame();  // frame 31: elapsed 30 / 60 = 0.5
    ASSERT_EQ(record.times.size(), 31u);
    EXPECT_EQ(record.times.back(), 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(record.stops, 1);
    frame();
    EXPECT_EQ(record.times.size(), 31u);
}

// Frame times whose sum falls just short of the duration in float still finish on time.
TEST_F(ActionTimingTest, RoundingOfTheFrameTimeDoesNotCostAFrame) {
    for (float dt : {1.0f / 60, 1.0f / 30, 0.1f, 0.7f / 6}) {
        for (int n : {3, 6, 7, 30}) {
            Record& record = newRecord();
            engine::Node* node = addNode();
            node->runAction(RecordingAction::create(n * dt, &record));
            frames(n + 1, dt);  // the first step plus n steps of dt
            EXPECT_EQ(record.times.size(), static_cast<size_t>(n + 1)) << dt << " x " << n;
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << dt << " x " << n;
            ASSERT_FALSE(record.times.empty());
            EXPECT_EQ(record.times.back(), 1.0f);
        }
    }
}

TEST_F(ActionTimingTest, InstantActionAndZeroDurationRunInTheirFirstStep) {
    engine::Node* node = addNode();
    int calls = 0;
    node->runAction(engine::CallFunc::create([&] { ++calls; }));
    node->runAction(engine::MoveTo::create(0, Vec2(40, 50)));
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(40, 50));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frame();
    EXPECT_EQ(calls, 1);
}

// Two moves of 0.5 s at 60 frames per second: the second takes over in the frame in which the
// first ends (frame 31, both at the corner), and the whole ends in frame 61, like one move of 1 s.
TEST_F(ActionTimingTest, SequenceHandsOverInTheSameStep) {
    engine::Node* node = addNode();
    int handoverFrame = 0;
    Vec2 atHandover;
    int frameNumber = 0;
    node->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(30, 0)),
                                             engine::CallFunc::create([&] {
                                                 handoverFrame = frameNumber;
                                                 atHandover = node->getPosition();
                                             }),
                                             engine::MoveBy::create(0.5f, Vec2(0, 30))));
    for (frameNumber = 1; frameNumber <= 61; ++frameNumber) {
        frame();
        double e = elapsedAtFrame(frameNumber);
        double x = 30 * std::min(e / 0.5, 1.0);
        double y = 30 * std::clamp((e - 0.5) / 0.5, 0.0, 1.0);
        EXPECT_NEAR(node->getPositionX(), x, 1e-3) << "frame " << frameNumber;
        EXPECT_NEAR(node->getPositionY(), y, 1e-3) << "frame " << frameNumber;
        EXPECT_EQ(node->getNumberOfRunningActions(), frameNumber < 61 ? 1u : 0u)
            << "frame " << frameNumber;
    }
    EXPECT_EQ(handoverFrame, 31);
    EXPECT_EQ(atHandover, Vec2(30, 0));
    EXPECT_EQ(node->getPosition(), Vec2(30, 30));
}

TEST_F(ActionTimingTest, ActionStartedDuringTheActionStepStartsNextFrame) {
    engine::Node* first = addNode();
    engine::Node* second = addNode();
    Record& record = newRecord();
    // `second` steps after `first`; the action started from first's step must still wait.
    first->runAction(engine::CallFunc::create(
        [&] { second->runAction(RecordingAction::create(FRAME * 2, &record)); }));
    second->runAction(engine::DelayTime::create(10));
    frame();
    EXPECT_TRUE(record.times.empty());
    frame();
    ASSERT_EQ(record.times.size(), 1u);
    EXPECT_EQ(record.times[0], 0.0f);
    frames(2);
    ASSERT_EQ(record.times.size(), 3u);
    EXPECT_EQ(record.times[2], 1.0f);
}

TEST_F(ActionTimingTest, ActionStartedByATimerTakesItsFirstStepNextFrame) {
    // Timers fire after the actions, so an action started there waits a frame.
    engine::Node* node = addNode();
    Record& record = newRecord();
    bool started = false;
    node->schedule(
        [&](float) {
            if (!started) node->runAction(RecordingAction::create(1, &record));
            started = true;
        },
        "start");
    frame();
    EXPECT_TRUE(record.times.empty());
    frame();
    EXPECT_EQ(record.times.size(), 1u);
}

TEST_F(ActionTimingTest, SpawnRunsItsPartsTogether) {
    engine::Node* node = addNode();
    int calls = 0;
    node->runAction(engine::Spawn::create(engine::MoveBy::create(1, Vec2(60, 0)),
                                          engine::ScaleTo::create(0.5f, 2),
                                          engine::CallFunc::create([&] { ++calls; })));
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getScale(), 1.0f);
    frames(15);  // frame 16: elapsed 0.25
    EXPECT_NEAR(node->getScale(), 1.5f, 1e-4);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    frames(15);  // frame 31: the scale is done and holds
    EXPECT_EQ(node->getScale(), 2.0f);
    frames(29);
    EXPECT_EQ(node->getScale(), 2.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame();  // frame 61
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTimingTest, RepeatRunsPassesBackToBack) {
    engine::Node* node = addNode();
    int passes = 0;
    node->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(30, 0)),
                                 engine::CallFunc::create([&] { ++passes; })),
        3));
    for (int j = 1; j <= 91; ++j) {
        frame();
        EXPECT_NEAR(node->getPositionX(), j - 1, 1e-3) << "frame " << j;
        EXPECT_EQ(passes, (j - 1) / 30) << "frame " << j;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frame();
    EXPECT_NEAR(node->getPositionX(), 90, 1e-3);
}

// A pass of 2 s repeated 3 times ends 300 to the right after 6 s.
TEST_F(ActionTimingTest, RepeatedRelativeMovesAddUp) {
    engine::Node* node = addNode();
    node->setPosition(10, 20);
    node->runAction(engine::Repeat::create(engine::MoveBy::create(2, Vec2(100, 0)), 3));
    frames(1 + 360);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getPositionX(), 310, 1e-3);
    EXPECT_EQ(node->getPositionY(), 20);
}

// Passes of no duration do not all run in one frame: a step ends at most
// Repeat::MAX_PASSES_PER_STEP (4) of them and the rest follow in the next steps; the repeat is
// done only after its last pass, and relative passes still add up.
TEST_F(ActionTimingTest, RepeatEndsAFewPassesPerStepAndTheRestInTheNextSteps) {
    const struct {
        unsigned int times;
        bool endsIn3Steps;
        float instantX;  // then: a MoveBy of no duration per pass
    } rows[] = {{1, true, 10}, {4, true, 40}, {5, true, 50}, {12, true, 120}, {10000000, false, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.times);
        engine::Node* node = addNode();
        engine::Node* mover = addNode();
        long long calls = 0;
        node->runAction(
            engine::Repeat::create(engine::CallFunc::create([&] { ++calls; }), row.times));
        mover->runAction(engine::Repeat::create(engine::MoveBy::create(0, Vec2(10, 0)), row.times));
        for (int step = 1; step <= 3; ++step) {  // the first frame takes the first step
            frame();
            EXPECT_LE(calls, 4LL * step);
            EXPECT_EQ(calls, std::min<long long>(4LL * step, row.times));
        }
        if (!row.endsIn3Steps) {  // ten million: still running, a few passes a frame
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
            EXPECT_NEAR(mover->getPositionX(), 120, 1e-3);
        } else {
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
            EXPECT_EQ(calls, row.times);
            EXPECT_NEAR(mover->getPositionX(), row.instantX, 1e-3);
        }
        node->removeFromParent();
        mover->removeFromParent();
    }
}

TEST_F(ActionTimingTest, RepeatForeverCarriesLeftOverTimeIntoTheNextPass) {
    engine::Node* node = addNode();
    node->runAction(engine::RepeatForever::create(engine::MoveBy::create(0.5f, Vec2(30, 0))));
    for (int j = 1; j <= 200; ++j) {
        frame();
        ASSERT_NEAR(node->getPositionX(), j - 1, 2e-3) << "frame " << j;
    }
    // Frames that do not divide the pass: 0.2 s steps over 0.5 s passes.
    engine::Node* other = addNode();
    other->runAction(engine::RepeatForever::create(engine::MoveBy::create(0.5f, Vec2(50, 0))));
    frame(0.2f);
    for (int j = 1; j <= 12; ++j) {
        frame(0.2f);
        EXPECT_NEAR(other->getPositionX(), 20 * j, 1e-2) << "step " << j;
    }
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTimingTest, RepeatForeverOfAnInstantRunsOncePerFrame) {
    engine::Node* node = addNode();
    int calls = 0;
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::CallFunc::create([&] { ++calls; }))));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTimingTest, EasedMoveFollowsItsCurveAndLandsOnTheEnd) {
    engine::Node* node = addNode();
    node->runAction(engine::EaseSineOut::create(engine::MoveTo::create(0.2f, Vec2(100, 0))));
    for (int j = 1; j <= 12; ++j) {
        frame();
        double t = elapsedAtFrame(j) / 0.2;
        EXPECT_NEAR(node->getPositionX(), 100 * std::sin(t * M_PI / 2), 1e-3) << "frame " << j;
    }
    frame();  // frame 13: elapsed 0.2
    EXPECT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// An ease that overshoots and swings back takes the sequence back into its earlier part;
// the position is the sequence's path at the eased time, and the instant part runs once.
TEST_F(ActionTimingTest, EasedSequenceFollowsEasedTimeBackAndForth) {
    engine::Node* node = addNode();
    int calls = 0;
    auto* sequence = engine::Sequence::create(engine::MoveBy::create(0.9f, Vec2(90, 0)),
                                              engine::CallFunc::create([&] { ++calls; }),
                                              engine::MoveBy::create(0.1f, Vec2(0, 10)));
    node->runAction(engine::EaseElasticOut::create(sequence));
    int crossings = 0;
    bool above = false;
    for (int j = 1; j <= 61; ++j) {
        frame();
        double u = engine::easing::elasticOut(static_cast<float>(elapsedAtFrame(j)));
        if (j == 61) u = 1;
        if ((u >= 0.9) != above) ++crossings;
        above = u >= 0.9;
        double x = 90 * std::min(u / 0.9, 1.0);
        double y = u < 0.9 ? 0 : 10 * (u - 0.9) / 0.1;
        EXPECT_NEAR(node->getPositionX(), x, 1e-2) << "frame " << j;
        EXPECT_NEAR(node->getPositionY(), y, 1e-2) << "frame " << j;
    }
    EXPECT_GT(crossings, 2);  // the curve does cross back below the hand-over
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(90, 10));
}

TEST_F(ActionTimingTest, SpeedScalesTime) {
    engine::Node* node = addNode();
    node->runAction(engine::Speed::create(engine::MoveBy::create(1, Vec2(60, 0)), 2));
    frames(16);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    frames(15);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace

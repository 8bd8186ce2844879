// The frame scheduler: the order inside one tick, priorities, keyed timers with interval,
// repeat and delay, pausing, changes made from inside callbacks, and the game-thread queue.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/actions/Action.h"
#include "engine/base/FunctionQueue.h"
#include "engine/base/Scheduler.h"

namespace {

using engine::Node;
using engine::Scheduler;
using enginetest::Probe;

class SchedulerTest : public enginetest::EngineTest {};

// An action that logs each of its steps and never finishes.
class LoggingAction : public engine::Action {
  public:
    // The action is handed out autoreleased, so the caller does not release it. The log is only
    // borrowed and must outlive the action and its clones.
    static LoggingAction* create(std::vector<std::string>* log) {
        auto* action = new LoggingAction(log);
        action->autorelease();
        return action;
    }
    void step(float) override { _log->push_back("action"); }
    // Keeps the action running, so that it shows up in the second tick of the test as well.
    bool isDone() const override { return false; }
    engine::Action* clone() const override { return create(_log); }

  private:
    explicit LoggingAction(std::vector<std::string>* log) : _log(log) {}
    std::vector<std::string>* _log;
};

// The nodes are added and scheduled in an order that differs from the expected one, so the log
// comes out right only if the scheduler sorts by phase and priority.
TEST_F(SchedulerTest, OneTickRunsQueueActionsUpdatesByPriorityThenTimers) {
    std::vector<std::string> log;
    engine::Scene* scene = runScene();
    Probe* late = Probe::create("p5", &log);
    Probe* early = Probe::create("p-1", &log);
    Probe* firstZero = Probe::create("p0a", &log);
    Probe* secondZero = Probe::create("p0b", &log);
    for (Node* n : {static_cast<Node*>(late), static_cast<Node*>(early),
                    static_cast<Node*>(firstZero), static_cast<Node*>(secondZero)})
        scene->addChild(n);
    // Scheduled before any update, yet it has to run last in the tick.
    scene->schedule([&](float) { log.push_back("timer"); }, "timer");
    late->scheduleUpdateWithPriority(5);
    early->scheduleUpdateWithPriority(-1);
    // Two updates of equal priority run in the order they were scheduled.
    firstZero->scheduleUpdate();
    secondZero->scheduleUpdate();
    // The action belongs to the node with the latest update, but actions step before all updates.
    late->runAction(LoggingAction::create(&log));
    engine::FunctionQueue::gameThread().push([&] { log.push_back("queued"); });

    director()->mainLoop(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"queued", "action", "p-1:update", "p0a:update",
                                             "p0b:update", "p5:update", "timer"}));

    // Scheduling again replaces the priority.
    log.clear();
    // The node keeps its label p5 but now runs ahead of p-1. It appears once in the log, so the
    // old entry is gone, and the queued function does not come back either.
    late->scheduleUpdateWithPriority(-5);
    director()->mainLoop(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"action", "p5:update", "p-1:update", "p0a:update",
                                             "p0b:update", "timer"}));
}

struct TimerCase {
    const char* what;
    float interval;
    // Counts the runs after the first: 2 gives three runs, 0 gives one.
    unsigned int repeat;
    // When above zero, it takes the place of the interval for the first run. With delay 0.5,
    // interval 1 and steps of 0.25, the runs fall in frames 2 and 6.
    float delay;
    float dt;
    int frames;
    std::vector<int> expectedFrames;  // 1-based frames in which the callback runs
    float expectedElapsed;            // what the first run is handed
};

TEST_F(SchedulerTest, TimersHonourIntervalRepeatAndDelay) {
    // Sixty float steps of 1/60 need not add up to exactly 1, yet the 60 fps case must fire in
    // frame 60 and not one later. In the long-frame case, a step of 3 covers three intervals but
    // gives a single run, which is handed the whole 3 seconds.
    const TimerCase cases[] = {
        {"every frame", 0, Scheduler::REPEAT_FOREVER, 0, 0.25f, 3, {1, 2, 3}, 0.25f},
        {"every second", 1, Scheduler::REPEAT_FOREVER, 0, 0.25f, 9, {4, 8}, 1.f},
        {"one second at 60 fps", 1, Scheduler::REPEAT_FOREVER, 0, 1.f / 60, 121, {60, 120}, 1.f},
        {"three runs in all", 0.5f, 2, 0, 0.25f, 12, {2, 4, 6}, 0.5f},
        {"delay, then interval", 1, Scheduler::REPEAT_FOREVER, 0.5f, 0.25f, 7, {2, 6}, 0.5f},
        {"once after a delay", 0, 0, 0.75f, 0.25f, 6, {3}, 0.75f},
        {"once at the next tick", 0, 0, 0, 0.25f, 3, {1}, 0.25f},
        {"a long frame fires once", 1, Scheduler::REPEAT_FOREVER, 0, 3.f, 2, {1, 2}, 3.f},
    };
    for (const TimerCase& c : cases) {
        // Drops the scene and the timer of the previous case, which used the same key.
        director()->reset();
        engine::Scene* scene = runScene();
        std::vector<int> runs;
        std::vector<float> elapsed;
        int frame = 0;
        scene->schedule(
            [&](float e) {
                runs.push_back(frame);
                elapsed.push_back(e);
            },
            c.interval, c.repeat, c.delay, "t");
        // Advances the variable the callback captured by reference, so each run records the frame
        // it happened in.
        for (frame = 1; frame <= c.frames; ++frame) director()->mainLoop(c.dt);
        EXPECT_EQ(runs, c.expectedFrames) << c.what;
        // Stops here if the timer never ran, because front() needs an element.
        ASSERT_FALSE(elapsed.empty()) << c.what;
        EXPECT_NEAR(elapsed.front(), c.expectedElapsed, 1e-4) << c.what;
        // A timer with a limited number of runs must remove itself after the last one; the cases
        // run some frames beyond that point.
        if (c.repeat != Scheduler::REPEAT_FOREVER) {
            EXPECT_FALSE(scene->isScheduled("t")) << c.what;
        }
    }
}

// The countdown pattern: a one-second timer whose callback subtracts what it is handed.
TEST_F(SchedulerTest, CountdownFromElapsedTimesReachesZeroOnTime) {
    engine::Scene* scene = runScene();
    float remaining = 5;
    int stoppedAt = 0, frame = 0;
    scene->schedule(
        [&](float e) {
            remaining -= e;
            // Five runs must take off the full 5 seconds. If the timer handed out slightly less
            // than 1 each time, a tiny rest would remain after frame 300 and the stop would slip
            // to a sixth run.
            if (remaining <= 0) {
                stoppedAt = frame;
                scene->unschedule("countdown");
            }
        },
        1.f, "countdown");
    // Runs well past frame 300, so that a late stop would be recorded with its frame number.
    for (frame = 1; frame <= 400; ++frame) director()->mainLoop(1.f / 60);
    EXPECT_EQ(stoppedAt, 300);
    EXPECT_FALSE(scene->isScheduled("countdown"));
}

TEST_F(SchedulerTest, NodeMayUnscheduleAndRemoveItselfInsideItsUpdate) {
    engine::Scene* scene = runScene();
    bool destroyed = false;
    std::vector<std::string> log;
    Probe* doomed = Probe::create("doomed", &log, &destroyed);
    Probe* next = Probe::create("next", &log);
    scene->addChild(doomed);
    scene->addChild(next);
    doomed->scheduleUpdate();
    next->scheduleUpdate();
    // The node is destroyed while the scheduler is still walking through its updates. The walk
    // must go on to the next node in the same tick and not return to the destroyed one.
    doomed->onUpdate = [doomed](float) {
        doomed->unscheduleUpdate();
        doomed->removeFromParentAndCleanup(true);  // drops the last reference
    };
    director()->mainLoop(0.1f);
    EXPECT_TRUE(destroyed);
    director()->mainLoop(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"doomed:update", "next:update", "next:update"}));
}

TEST_F(SchedulerTest, ChangesFromInsideATickTakeEffectSafely) {
    engine::Scene* scene = runScene();
    std::vector<std::string> log;
    Probe* a = Probe::create("a", &log);
    Probe* b = Probe::create("b", &log);
    Probe* c = Probe::create("c", &log);
    for (Probe* p : {a, b, c}) scene->addChild(p);
    a->scheduleUpdate();
    b->scheduleUpdate();
    // a unschedules b before b's turn and schedules c, which first runs in the next tick.
    a->onUpdate = [&](float) {
        // With equal priorities b would come after a in this same tick, so its entry has to be
        // skipped although the tick has already begun.
        b->unscheduleUpdate();
        c->scheduleUpdate();
        // Limits the changes to the first tick; in the second one a only logs its update.
        a->onUpdate = nullptr;
    };
    // A timer that replaces itself from its own callback keeps only the new one.
    int oldRuns = 0, newRuns = 0;
    scene->schedule(
        [&](float) {
            ++oldRuns;
            // Uses the key of the timer that is running right now. The replacement waits for the
            // next tick, so two ticks give one run of each.
            scene->schedule([&](float) { ++newRuns; }, "self");
        },
        "self");
    director()->mainLoop(0.1f);
    director()->mainLoop(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "a:update", "c:update"}));
    EXPECT_EQ(oldRuns, 1);
    EXPECT_EQ(newRuns, 1);
}

TEST_F(SchedulerTest, NodesOutsideTheRunningSceneDoNotTick) {
    engine::Scene* scene = runScene();
    std::vector<std::string> log;
    Probe* node = Probe::create("n", &log);
    // Keeps the node alive while it has no parent; paired with the release() at the end.
    node->retain();
    node->scheduleUpdate();  // not in the scene yet: waits
    director()->mainLoop(0.1f);
    EXPECT_TRUE(log.empty());
    scene->addChild(node);
    director()->mainLoop(0.1f);
    node->pause();
    director()->mainLoop(0.1f);
    node->resume();
    director()->mainLoop(0.1f);
    // Of the four ticks only the second and the fourth count: in the first the node is outside the
    // scene, in the third it is paused.
    EXPECT_EQ(log, (std::vector<std::string>{"n:update", "n:update"}));
    node->release();
}

// A service that is no node schedules its own update and timers by an opaque target.
TEST_F(SchedulerTest, PlainTargetsScheduleAndPauseLikeNodes) {
    Scheduler* scheduler = director()->getScheduler();
    // Only the address matters here: it identifies the target in every scheduler call below.
    int service = 0;
    int updates = 0, timers = 0;
    scheduler->scheduleUpdate(&service, 0, false, [&](float) { ++updates; });
    // Interval 0 makes the timer run in each tick, so both counters advance together.
    scheduler->schedule([&](float) { ++timers; }, &service, 0, false, "sweep");
    director()->mainLoop(0.1f);
    scheduler->pauseTarget(&service);
    EXPECT_TRUE(scheduler->isTargetPaused(&service));
    director()->mainLoop(0.1f);
    scheduler->resumeTarget(&service);
    director()->mainLoop(0.1f);
    // Three ticks with the middle one paused leave two runs; pausing the target holds back its
    // update and its timer alike.
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(timers, 2);
    scheduler->unscheduleAllForTarget(&service);
    director()->mainLoop(0.1f);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(scheduler->isUpdateScheduled(&service));
}

// Functions pushed from several threads while frames run: each runs once, at a tick, before
// that tick's updates, and every thread's functions keep their order.
TEST_F(SchedulerTest, QueueFilledFromThreadsDrainsInOrderAtTheTick) {
    engine::Scene* scene = runScene();
    constexpr int kThreads = 4, kEach = 300;
    // One list per producer thread. The lists and the counter are changed only by the queued
    // functions, which run during a tick on the thread that calls mainLoop, so they need no lock.
    std::vector<std::vector<int>> seen(kThreads);
    int ranBeforeUpdate = 0;
    int totalRan = 0;
    Probe* probe = Probe::create("probe");
    scene->addChild(probe);
    // Overwritten in each frame, so at the end it holds how many functions had run by the time of
    // the last update.
    probe->onUpdate = [&](float) { ranBeforeUpdate = totalRan; };
    probe->scheduleUpdate();

    // Holds the producers back until all have been created, so that their pushes overlap with each
    // other and with the frames.
    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            // The number t is captured by value, since the loop variable moves on while the
            // threads run.
            for (int i = 0; i < kEach; ++i)
                engine::FunctionQueue::gameThread().push([&seen, &totalRan, t, i] {
                    seen[t].push_back(i);
                    ++totalRan;
                });
        });
    go = true;
    for (int frame = 0; frame < 50; ++frame) director()->mainLoop(1.f / 60);
    for (auto& p : producers) p.join();
    // After the joins nothing more can be pushed, so this tick drains whatever arrived after the
    // last frame of the loop. Its update must then see all 4 * 300 = 1200 functions done.
    director()->mainLoop(1.f / 60);
    EXPECT_EQ(ranBeforeUpdate, kThreads * kEach);
    for (int t = 0; t < kThreads; ++t) {
        // The exact size together with the rising values shows that no function was lost, repeated
        // or moved ahead of an earlier one from its thread.
        ASSERT_EQ(seen[t].size(), size_t(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

}  // namespace

// The emitter's frame: emission timing, cycles and finishing, events on both clocks, deaths with
// their death groups, motion in both modes, and the class-wide controls.
#include <cmath>

#include "EmitterFixtures.h"

namespace fxtest {
namespace {

constexpr float kPi = 3.14159265358979f;
// Must equal the default step of frames(), since the expected values below are computed from it.
constexpr float kDt = 1.f / 60;

// These tests drive the emitter through the director frame by frame. Several overwrite
// particleData between frames to set up an exact state, which the next frame then works on. Lives
// and durations are chosen slightly off multiples of the frame time where the sum of float steps
// could otherwise land on either side.
class Update : public ParticleTest {};

TEST_F(Update, ContinuousEmissionRunsAtCapOverLifeAndStartsEveryCycleWithOne) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 10);
    constant(d, TL::Life, 2);  // 10 / 2 = 5 particles a second
    d.duration = 10;
    auto* e = emitterIn(fx, "g\\main\\e");
    frames(1);
    EXPECT_EQ(e->particleCount, 1);  // 5 / 60 is below one, but a cycle starts with one
    frames(59);
    // One second at 5 a second: the particle that opened the cycle doesn't push the total past
    // rate times time. The pool then fills at 2 s, before the first death.
    EXPECT_EQ(e->particleCount, 5);
    frames(60);
    EXPECT_EQ(e->particleCount, 10);
}

TEST_F(Update, BurstsWaitForTheirInterval) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 4);
    d.continuousEmission = false;
    constant(d, TL::BurstInterval, 0.5f);
    auto* e = emitterIn(fx, "g\\main\\e");
    // The timer starts at 0 and grows by dt in every frame without a burst: 0.5 is reached in
    // the 31st frame.
    int firstBurst = 0;
    // Stops at the first burst, so the count and timer below are those of that very frame. If none
    // comes within 40 frames, firstBurst stays 0 and the check fails.
    for (int f = 1; f <= 40 && !firstBurst; ++f) {
        frames(1);
        if (e->particleCount > 0) firstBurst = f;
    }
    EXPECT_EQ(firstBurst, 31);
    EXPECT_EQ(e->particleCount, 4);
    // The burst sets the timer back to 0, so the next one waits a full interval again.
    EXPECT_EQ(e->burstTimer, 0);
}

TEST_F(Update, BurstsWithoutIntervalRefillThePoolInEveryFrame) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 4);
    d.continuousEmission = false;
    auto* e = emitterIn(fx, "g\\main\\e");
    frames(1);
    EXPECT_EQ(e->particleCount, 4);
    // Both lives are shorter than a frame, so these two particles die in the next one.
    e->particleData.timeToLive[0] = e->particleData.timeToLive[3] = 0.001f;
    frames(1);
    // Emission comes before deaths within a frame: the pool was still full when the burst looked
    // for room, so the two free slots are filled only one frame later.
    EXPECT_EQ(e->particleCount, 2);
    frames(1);
    EXPECT_EQ(e->particleCount, 4);
}

TEST_F(Update, CountedEmitterStopsAfterItsCyclesAndFinishesOnceEmpty) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 10);
    d.duration = 2;
    d.loopForever = false;
    d.loopCount = 1;
    constant(d, TL::Life, 0.5f);
    auto* e = emitterIn(fx, "g\\main\\e");
    int finished = 0;
    float finishedAt = 0, pausedAt = 0;
    e->onFinished = [&] { ++finished; };
    // 400 frames are about 6.7 s. That takes in the cycle ends at 2 s and 4 s and one more at 6 s,
    // so a second onFinished call would be counted.
    for (int f = 1; f <= 400; ++f) {
        frames(1);
        if (!pausedAt && e->isPaused()) pausedAt = f * kDt;
        if (finished && !finishedAt) finishedAt = f * kDt;
    }
    EXPECT_NEAR(pausedAt, 2.0f, 2 * kDt);
    EXPECT_EQ(finished, 1);
    // The last particles are gone by about 2.5 s, but the clock keeps running in the paused
    // emitter and the finish is noticed when it passes the duration again, at 4 s.
    EXPECT_NEAR(finishedAt, 4.0f, 3 * kDt);
    EXPECT_EQ(e->particleCount, 0);
    EXPECT_EQ(e->getParent(), scene);  // not marked for removal: stays
}

TEST_F(Update, LoopCountsCyclesAndLoopingNeverFinishes) {
    Effects fx;
    ExtendParticleData& counted = fx.emitter("g", "counted", 5);
    // Thirty frames add up to about 0.5 and the 31st to about 0.517, so a cycle takes exactly 31
    // frames whatever the rounding.
    counted.duration = 0.51f;  // clear of the sum of 30 frames
    counted.loopForever = false;
    counted.loopCount = 3;
    counted.removeWhenFinished = true;
    constant(counted, TL::Life, 0.2f);
    ExtendParticleData& looping = fx.emitter("g", "looping", 5);
    looping.duration = 0.51f;
    looping.removeWhenFinished = true;
    constant(looping, TL::Life, 0.2f);
    auto* a = emitterIn(fx, "g\\main\\counted");
    auto* b = emitterIn(fx, "g\\main\\looping");
    // The emitter removes itself and its parent lets go of it then. This hold keeps the pointer
    // valid for the getParent check, and the release below gives it back.
    a->retain();
    int removedA = 0, finishedB = 0;
    a->onRemoved = [&] { ++removedA; };
    b->onFinished = [&] { ++finishedB; };
    frames(60);  // cycles end in frames 31, 62 and 93
    EXPECT_EQ(a->loopCounter, 1);
    EXPECT_FALSE(a->isPaused());
    frames(40);
    // Frame 100 lies after the third cycle end in frame 93, so emission has stopped, but the
    // emitter is still in the scene until the clock comes round again.
    EXPECT_TRUE(a->isPaused());
    frames(30);  // the clock passes 0.51 s once more in frame 124

    EXPECT_EQ(removedA, 1);
    EXPECT_EQ(a->getParent(), nullptr);
    a->release();
    // Over 430 frames in all, more than 13 cycles, the looping emitter must neither finish nor be
    // removed, even though removeWhenFinished is set.
    frames(300);
    EXPECT_EQ(finishedB, 0);
    EXPECT_EQ(b->getParent(), scene);
}

// A handler of event type 7 that records (text, x, y).
struct Recorder {
    std::vector<std::string> texts;
    std::vector<engine::Vec2> points;
    void install(Effects& fx, int type = 7) {
        // Takes the place of any handler already set for the type. The lambda keeps a pointer to
        // this recorder, so the recorder has to stay where it is and outlive the frames that raise
        // events. Each event adds to both vectors, so equal indexes belong together.
        fx.m.eventHandlers[type] = [this](int, const std::string& text, int, float,
                                          const std::string&, engine::Node*, engine::Node*, float x,
                                          float y) {
            texts.push_back(text);
            points.emplace_back(x, y);
        };
    }
    int count(const std::string& text) const {
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
};

TEST_F(Update, EmitterEventsFireAtTheStartAndTheEndOfEveryCycle) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    d.duration = 0.51f;  // clear of the sum of 30 frames
    // The second field is the moment in percent of the cycle: 0 is its start and 100 its end.
    d.emitterEvents = {{7, 0, "start", 0, 0, ""}, {7, 100, "end", 0, 0, ""}};
    Recorder recorder;
    recorder.install(fx);
    emitterIn(fx, "g\\main\\e");
    frames(31);  // the clock passes 0.51 s in the 31st frame
    EXPECT_EQ(recorder.count("start"), 1);
    EXPECT_EQ(recorder.count("end"), 1);
    // 93 frames are three whole cycles. The start count is 3 rather than 4 because the fourth
    // cycle's start event comes with the next frame, not with the one that ended the third.
    frames(31 * 2);
    EXPECT_EQ(recorder.count("start"), 3);
    EXPECT_EQ(recorder.count("end"), 3);
}

TEST_F(Update, AnEventOnTheBoundaryOfTwoFramesFiresOnce) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    d.duration = 1;
    d.emitterEvents = {{7, 50, "half", 0, 0, ""}};
    Recorder recorder;
    recorder.install(fx);
    emitterIn(fx, "g\\main\\e");
    // 0.25 has an exact float form, so the clock really lands on 0.5. That moment closes one
    // frame's span and opens the next; it must belong to just one of them, or the event would fire
    // twice or not at all.
    frames(3, 0.25f);  // the clock reads 0.25, 0.5 (exactly 50 %), 0.75
    EXPECT_EQ(recorder.count("half"), 1);
}

TEST_F(Update, ParticleEventsFireAtBirthAndInTheFrameOfDeath) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 3);
    d.continuousEmission = false;
    // The cap falls to 0 just after 1 % of the 10 s cycle, about 0.1 s in. The deaths come later,
    // at 0.26 s, so no new burst refills the pool and the counts stay at 3 births and 3 deaths.
    shaped(d, TL::MaxCount, {{0, 3}, {1, 3}, {1.01f, 0}, {100, 0}});
    d.duration = 10;
    constant(d, TL::Life, 0.26f);
    d.particleEvents = {{7, 0, "born", 0, 0, ""}, {7, 100, "died", 0, 0, ""}};
    Recorder recorder;
    recorder.install(fx);
    auto* e = emitterIn(fx, "g\\main\\e");
    frames(1);
    EXPECT_EQ(recorder.count("born"), 3);
    EXPECT_EQ(recorder.count("died"), 0);
    // The birth frame already ages the particles. After 15 frames they are 0.25 s old and alive;
    // the 16th takes them to about 0.267 s, past their life of 0.26.
    frames(14);  // 0.26 s of age is passed in the 16th update
    EXPECT_EQ(e->particleCount, 3);
    frames(1);
    EXPECT_EQ(recorder.count("died"), 3);
    EXPECT_EQ(e->particleCount, 0);
}

TEST_F(Update, EventPositionsAreInTheOwnersParentAndSoundsGetNone) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    d.emitterEvents = {{7, 0, "spawn", 0, 0, ""}};
    d.particleEvents = {{0, 0, "", 0, 0, "sound/sfx_click.wav"}};
    Recorder recorder, sounds;
    recorder.install(fx);
    // Replaces the handler of type 0, so the sound event is recorded with the position it was
    // given.
    sounds.install(fx, 0);
    ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
    ASSERT_TRUE(group);
    engine::Node* holder = engine::Node::create();
    holder->setPosition(100, 50);
    scene->addChild(holder);
    // The holder's own offset of (100, 50) must not show up in the result: a position in world
    // space would read (130, 70) instead of (30, 20).
    group->setPosition(30, 20);
    holder->addChild(group);
    frames(1);
    ASSERT_EQ(recorder.points.size(), 1u);
    EXPECT_EQ(recorder.points[0], engine::Vec2(30, 20));  // the emitter's origin, in holder's space
    ASSERT_EQ(sounds.points.size(), 1u);
    EXPECT_EQ(sounds.points[0], engine::Vec2(0, 0));
}

// The transforms behind event positions are taken once per frame: while the owner and its
// parent move, turn and scale from frame to frame, every event lands where the nodes put it.
TEST_F(Update, EventPositionsFollowTheOwnersParentFromFrameToFrame) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    constant(d, TL::Life, 1.f / 60);  // one particle, reborn every frame
    // Two events at the same birth, so the second one uses transforms already taken for the first
    // in that frame.
    d.particleEvents = {{7, 0, "born", 0, 0, ""}, {7, 0, "born again", 0, 0, ""}};
    std::vector<std::pair<engine::Vec2, engine::Vec2>> seen;  // (given, expected)
    fx.m.eventHandlers[7] = [&seen](int, const std::string&, int, float, const std::string&,
                                    engine::Node* node, engine::Node* owner, float x, float y) {
        auto* emitter = static_cast<ParticleSystemExtend*>(node);
        // The pool has one slot, so slot 0 is the particle the event is about.
        const engine::Vec2 at(emitter->particleData.posX[0], emitter->particleData.posY[0]);
        // Works out the expected point from the nodes themselves at the moment of the event,
        // independently of the transforms the emitter has kept.
        seen.emplace_back(engine::Vec2(x, y),
                          owner->getParent()->convertToNodeSpace(emitter->convertToWorldSpace(at)));
    };
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
    ASSERT_TRUE(group);
    group->setRotation(10);
    holder->addChild(group);
    // Everything changes before each frame runs, so transforms left over from the previous frame
    // would give a wrong point. By the last pass the holder is at (380, -20) turned by 175 degrees
    // and the group is scaled by 2.75.
    for (int frame = 0; frame < 8; ++frame) {
        holder->setPosition(100.f + 40.f * frame, 50.f - 10.f * frame);
        holder->setRotation(25.f * frame);
        group->setPosition(30.f - 5.f * frame, 20.f + 15.f * frame);
        group->setScale(1.f + 0.25f * frame);
        frames(1);
    }
    // At least one event per frame; without this check the loop below would pass on an empty list.
    ASSERT_GE(seen.size(), 8u);
    for (const auto& [given, expected] : seen) {
        EXPECT_NEAR(given.x, expected.x, 1e-3f);
        EXPECT_NEAR(given.y, expected.y, 1e-3f);
    }
}

TEST_F(Update, SpawnEventsAddTheGroupBesideItsOwnerOneAbove) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("fx", "e", 1);
    // For event type 1 the text names the group to spawn. Only "other" gets a record.
    d.emitterEvents = {{1, 0, "other", 0, 0, ""}, {1, 0, "missing", 0, 0, ""}};
    fx.emitter("other", "e", 1);
    ParticleGroup* group = ParticleGroup::create(&fx.m, "fx");
    scene->addChild(group, 4);
    frames(1);
    auto* spawned = dynamic_cast<ParticleGroup*>(scene->getChildByTag(kSpawnedParticleGroupTag));
    ASSERT_TRUE(spawned);
    EXPECT_EQ(spawned->getName(), "other");
    // The group was added at order 4, so its spawned neighbour is drawn just above it at 5.
    EXPECT_EQ(spawned->getLocalZOrder(), 5);
    EXPECT_EQ(scene->getChildrenCount(), 2u);  // the missing group spawned nothing
}

TEST_F(Update, SeveralDeathsInOneFrameEachSpawnOneDeathGroupAndSurvivorsCloseUp) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 6);
    d.deathGroupName = "pop";
    d.continuousEmission = false;
    // The cap holds for 1 % of 100 s, a full second, which covers the first burst. The frame with
    // the deaths adds nothing either, as the pool is still full when it emits.
    shaped(d, TL::MaxCount, {{0, 6}, {1, 6}, {1.01f, 0}, {100, 0}});
    d.duration = 100;
    fx.emitter("pop", "e", 1);
    auto* e = emitterIn(fx, "g\\main\\e");
    frames(1);
    ASSERT_EQ(e->particleCount, 6);
    ParticleDataExtend& p = e->particleData;
    for (int i = 0; i < 6; ++i) {
        p.posX[i] = static_cast<float>(i);  // names the particle
        p.posY[i] = 0;
        // Without a direction the particles stay put, so posX still names each of them after the
        // next frame.
        p.dirX[i] = p.dirY[i] = 0;
    }
    // Slot 0 has to be refilled from the back, where slots 4 and 5 are dead as well: it must take
    // particle 3 and not copy a dead one.
    for (int i : {0, 4, 5}) p.timeToLive[i] = 0.001f;  // the first and the last two
    frames(1);
    EXPECT_EQ(e->particleCount, 3);
    std::vector<float> survivors, deaths;
    for (int i = 0; i < e->particleCount; ++i) survivors.push_back(p.posX[i]);
    // Closing the gaps changes the order of the slots, so only the set of survivors is compared
    // here.
    std::sort(survivors.begin(), survivors.end());
    EXPECT_EQ(survivors, (std::vector<float>{1, 2, 3}));
    // The emitter has no nested records, so its children are the death groups. Each sits where its
    // particle died, so its x tells which particle it came from.
    for (engine::Node* child : e->getChildren()) {
        ASSERT_EQ(child->getTag(), kSpawnedParticleGroupTag);
        deaths.push_back(child->getPositionX());
    }
    std::sort(deaths.begin(), deaths.end());
    EXPECT_EQ(deaths, (std::vector<float>{0, 4, 5}));
}

TEST_F(Update, TheFirstDeadSlotsTakeTheLastAliveParticlesInOrder) {
    // Each dead slot, front first, takes the last alive particle behind it. A NaN life counts
    // as dead where the rule reaches its slot and as alive where it is taken from the back.
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::vector<float> lives;  // before the frame; 0.001 dies in it
        std::vector<float> order;  // the particles (by number) in their slots after it
    };
    // In the second case slot 0 passes over the dead 7 and 6 and takes 5, then slot 3 takes 4. In
    // the NaN case slot 1 counts as dead and takes 5 from the back, whose NaN counts as alive
    // there; the moved particle isn't tested again, and slot 2 takes 4. Comparisons with NaN are
    // false, so the two tests can't be merged or turned round without changing this.
    const Case cases[] = {
        {"nobody dies", {9, 9, 9, 9}, {0, 1, 2, 3}},
        {"the front, the middle and the tail",
         {0.001f, 9, 9, 0.001f, 9, 9, 0.001f, 0.001f},
         {5, 1, 2, 4}},
        {"a dead run closed up from the back", {9, 0.001f, 0.001f, 0.001f, 9, 9, 9}, {0, 6, 5, 4}},
        {"everybody dies", {0.001f, 0.001f, 0.001f}, {}},
        {"NaN lives", {9, nan, 0.001f, 9, 9, nan}, {0, 5, 4, 3}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.lives.size());
        Effects fx;
        ExtendParticleData& d = fx.emitter("g", "e", n);
        d.continuousEmission = false;
        shaped(d, TL::MaxCount, {{0, float(n)}, {1, float(n)}, {1.01f, 0}, {100, 0}});
        d.duration = 100;
        auto* e = emitterIn(fx, "g\\main\\e");
        frames(1);
        ASSERT_EQ(e->particleCount, n) << c.name;
        ParticleDataExtend& p = e->particleData;
        for (int i = 0; i < n; ++i) {
            p.posX[i] = static_cast<float>(i);  // names the particle
            p.posY[i] = p.dirX[i] = p.dirY[i] = 0;
            p.timeToLive[i] = c.lives[static_cast<size_t>(i)];
        }
        frames(1);
        // Copies just the live slots, so a wrong particle count fails the comparison as well, and
        // the case where everybody dies expects an empty list.
        std::vector<float> order(p.posX, p.posX + e->particleCount);
        EXPECT_EQ(order, c.order) << c.name;
        e->removeFromParentAndCleanup(true);  // before its effect file goes
    }
}

TEST_F(Update, AMissingDeathGroupSpawnsNothing) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 3);
    d.deathGroupName = "nowhere";
    constant(d, TL::Life, 0.05f);
    auto* e = emitterIn(fx, "g\\main\\e");
    // Half a second against lives of 0.05 s, so several particles die and each looks for the group
    // in vain.
    frames(30);
    EXPECT_EQ(e->getChildrenCount(), 0u);
}

TEST_F(Update, GravityModeIntegratesVelocityThenPosition) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    d.duration = 100;
    constant(d, TL::Speed, 60);  // along +x
    constant(d, TL::GravityY, -120);
    // A scale of 50 % halves the step taken, not the stored velocity.
    shaped(d, TL::SpeedScale, {{0, 50}, {100, 50}});
    auto* e = emitterIn(fx, "g\\main\\e");
    frames(1);  // born at the origin, moved once
    frames(9);
    // Ten updates of v += g dt, x += v dt * 0.5 (the speed scale).
    float vx = 60, vy = 0, x = 0, y = 0;
    for (int k = 0; k < 10; ++k) {
        // Velocity has to be updated before position. After the first update vy is -2 and y about
        // -0.017; the other order would leave y at 0 there and trail behind from then on.
        vy += -120 * kDt;
        x += vx * kDt * 0.5f;
        y += vy * kDt * 0.5f;
    }
    EXPECT_NEAR(e->particleData.posX[0], x, 1e-4f);
    EXPECT_NEAR(e->particleData.posY[0], y, 1e-4f);
    e->yCoordFlipped = -1;
    const float beforeX = e->particleData.posX[0], beforeY = e->particleData.posY[0];
    frames(1);
    vy += -120 * kDt;
    // In this mode the flip reverses the step on both axes, while gravity still adds to the
    // velocity with its usual sign. Comparing the change over one frame leaves out the path before
    // the flip.
    EXPECT_NEAR(e->particleData.posX[0] - beforeX, -vx * kDt * 0.5f, 1e-4f);
    EXPECT_NEAR(e->particleData.posY[0] - beforeY, -vy * kDt * 0.5f, 1e-4f);
}

TEST_F(Update, RadialAccelerationPushesAwayFromTheOriginButNotAtIt) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 2);
    constant(d, TL::RadialAccel, 600);
    constant(d, TL::RadialAccelScale, 100);
    auto* e = emitterIn(fx, "g\\main\\e");
    // Fills the pool by hand so that the positions can be set before the first update; the frame
    // below then has no room for new births.
    e->addParticles(2);
    ParticleDataExtend& p = e->particleData;
    p.posX[0] = p.posY[0] = 0;
    p.posX[1] = 0, p.posY[1] = 10;
    for (int i = 0; i < 2; ++i) p.dirX[i] = p.dirY[i] = 0;
    frames(1);
    // At the origin there is no direction to push in. Normalising a zero vector would give NaN,
    // which would fail these exact comparisons.
    EXPECT_EQ(p.dirX[0], 0);
    EXPECT_EQ(p.dirY[0], 0);
    EXPECT_NEAR(p.dirY[1], 10, 1e-4f);  // 600 * 1/60 along +y
    EXPECT_NEAR(p.dirX[1], 0, 1e-6f);
}

TEST_F(Update, TurnOverLifeTurnsClockwiseOncePerUpdateAtAnyFrameRate) {
    // The turn isn't scaled by the frame time: three updates of 10 degrees take the heading from
    // 90 to 60 with short and long frames alike. The speed of 100 must survive the turning.
    for (float dt : {1.f / 60, 1.f / 20}) {
        Effects fx;
        ExtendParticleData& d = fx.emitter("g", "e", 1);
        d.duration = 100;
        constant(d, TL::Speed, 100);
        constant(d, TL::Angle, 90);
        constant(d, TL::TurnOverLife, 10);
        auto* e = emitterIn(fx, "g\\main\\e");
        frames(3, dt);
        const ParticleDataExtend& p = e->particleData;
        float heading = std::atan2(p.dirY[0], p.dirX[0]) * 180 / kPi;
        EXPECT_NEAR(heading, 60, 1e-3f) << dt;
        EXPECT_NEAR(std::hypot(p.dirX[0], p.dirY[0]), 100, 1e-3f);
        e->removeFromParent();
    }
}

TEST_F(Update, RadiusModeCirclesTheOrigin) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    d.emitterMode = 1;
    d.duration = 100;
    constant(d, TL::StartRadius, 50);
    // An end radius of -1 keeps the start radius, which is why the distance is still 50 after a
    // quarter turn.
    constant(d, TL::EndRadius, -1);
    constant(d, TL::Angle, 0);
    constant(d, TL::RotatePerSecond, 90);
    auto* e = emitterIn(fx, "g\\main\\e");
    frames(60);  // 60 updates of a quarter turn per second
    const ParticleDataExtend& p = e->particleData;
    // 60 updates at 90 degrees a second make a quarter turn. The position is the negated cosine
    // and sine times the radius, so the particle has gone from (-50, 0) to about (0, -50).
    const float angle = 60 * kDt * kPi / 2;
    EXPECT_NEAR(p.posX[0], -std::cos(angle) * 50, 1e-3f);
    EXPECT_NEAR(p.posY[0], -std::sin(angle) * 50, 1e-3f);
    EXPECT_NEAR(std::hypot(p.posX[0], p.posY[0]), 50, 1e-3f);
    e->yCoordFlipped = -1;
    frames(1);
    // The 61st update brings the angle to 91.5 degrees, so y is about +49.98 instead of -49.98.
    // Unlike the other mode, x keeps its sign.
    EXPECT_NEAR(p.posY[0], std::sin(angle + kDt * kPi / 2) * 50, 1e-3f);  // only y flips
}

TEST_F(Update, ClassWideControlsPauseAndScaleTime) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    d.duration = 100;
    auto* e = emitterIn(fx, "g\\main\\e");
    runtime.allPause_ = true;
    frames(5);
    EXPECT_EQ(e->elapsed, 0);
    // Lets time pass again although allPause_ is still set, so these six frames count in full.
    runtime.pauseStepTime_ = 1;
    frames(6);
    EXPECT_NEAR(e->elapsed, 6 * kDt, 1e-5f);
    runtime.allPause_ = false;
    runtime.globleTimeScale_ = 0.5f;
    frames(6);
    // Six frames at half speed add three frame times to the six already counted.
    EXPECT_NEAR(e->elapsed, 9 * kDt, 1e-5f);
}

TEST_F(Update, RunningEmittersAreRegisteredOnce) {
    Effects fx;
    fx.emitter("g", "e", 1);
    // A reference to the live list, so its size follows the emitter as it enters and leaves the
    // scene.
    auto& all = ParticleSystemExtend::getAllParticleSystems();
    const size_t before = all.size();
    auto* e = emitterIn(fx, "g\\main\\e");
    EXPECT_EQ(all.size(), before + 1);
    EXPECT_EQ(all.back(), e);
    // Nothing else holds the emitter, so it may be gone after this and only the list is looked at.
    e->removeFromParent();
    EXPECT_EQ(all.size(), before);
}

// The controls and the registry are those of the current runtime: one installed while emitters
// run takes them over, so each still leaves the registry and is released once.
TEST_F(Update, AnInstalledRuntimeTakesOverTheRunningEmitters) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 1);
    d.duration = 100;
    auto* e = emitterIn(fx, "g\\main\\e");
    frames(2);
    ParticleRuntime other;
    other.globleTimeScale_ = 0;
    ParticleRuntime::install(&other);
    // The running emitter has to move from the old list to the new one. If it stayed in both, it
    // would be let go twice; if it were in neither, its reference would be lost.
    EXPECT_TRUE(runtime.__allInstances.empty());
    EXPECT_EQ(other.__allInstances, std::vector<ParticleSystemExtend*>{e});
    EXPECT_EQ(&ParticleSystemExtend::getAllParticleSystems(), &other.__allInstances);
    const float elapsed = e->elapsed;
    frames(3);
    EXPECT_EQ(e->elapsed, elapsed);  // the installed time scale holds

    e->retain();  // kept past its removal, to count
    // Read after the retain, so the count includes the test's own hold and the emitter is still
    // there to be asked after its removal.
    const unsigned held = e->getReferenceCount();
    e->removeFromParent();
    EXPECT_EQ(e->getReferenceCount(), held - 2);  // its parent's and the registry's
    EXPECT_TRUE(other.__allInstances.empty());
    e->release();
    // The other runtime is a local that ends with this test, so the fixture's must be current
    // again before TearDown resets the director.
    ParticleRuntime::install(&runtime);
}

TEST_F(Update, StoppedEmitterFinishesOnceItsParticlesAreGone) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("g", "e", 5);
    constant(d, TL::Life, 0.2f);
    auto* e = emitterIn(fx, "g\\main\\e");
    int finished = 0;
    e->onFinished = [&] { ++finished; };
    frames(10);
    e->stopSystem();
    const int alive = e->particleCount;
    EXPECT_GT(alive, 0);
    frames(1);
    EXPECT_EQ(finished, 0);
    // The last particles live at most 0.2 s, 12 frames, so 20 are enough. The whole test takes 31
    // frames of a 60-frame cycle: a stopped emitter finishes without waiting for the cycle to end.
    frames(20);
    EXPECT_EQ(finished, 1);
}

TEST_F(Update, ResetEmptiesThePoolAndWakesTheChildEmitters) {
    Effects fx;
    fx.emitter("g", "e", 3);
    fx.nested("g\\main\\e", "trail", 2);
    ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
    scene->addChild(group);
    frames(2);
    // Goes from the group to its only layer and from there to that layer's only emitter, so it
    // relies on the effect having one of each.
    auto* e = dynamic_cast<ParticleSystemExtend*>(group->getChildren()[0]->getChildren()[0]);
    ASSERT_TRUE(e);
    // One child emitter for each slot of the parent's pool, made up front. Those of empty slots
    // wait paused until a particle is born there.
    ASSERT_EQ(e->childEmitters["trail"].size(), 3u);
    EXPECT_FALSE(e->childEmitters["trail"][0]->isPaused());  // its particle was born
    EXPECT_TRUE(e->childEmitters["trail"][2]->isPaused());
    e->resetSystem();
    EXPECT_EQ(e->particleCount, 0);
    // The reset wakes all three, including those of slots 1 and 2, which had no particle yet.
    for (ParticleSystemExtend* child : e->childEmitters["trail"]) EXPECT_FALSE(child->isPaused());
}

}  // namespace
}  // namespace fxtest

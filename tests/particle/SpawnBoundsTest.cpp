// Groups that effects spawn are bounded: a group that spawns itself (through a death group or a
// spawn event, directly or round a cycle) stops at the spawn depth and the live count, says so
// once, and the game's own death groups spawn as they always did.
#include <functional>
#include <set>

#include "AllocationMeter.h"
#include "EmitterFixtures.h"
#include "engine/platform/FileUtils.h"
#include "game/particle/ParticleEventHandlers.h"

namespace fxtest {
namespace {

struct TreeCount {
    int groups = 0;
    int particles = 0;
    int deepest = 0;
};

void countTree(const engine::Node* node, TreeCount& count) {
    if (auto* group = dynamic_cast<const ParticleGroup*>(node)) {
        count.groups += 1;
        count.deepest = std::max(count.deepest, group->spawnDepth);
    }
    if (auto* emitter = dynamic_cast<const ParticleSystemExtend*>(node))
        count.particles += emitter->particleCount;
    for (const engine::Node* child : node->getChildren()) countTree(child, count);
}

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class SpawnBounds : public ParticleTest {};

struct SelfSpawnCase {
    const char* what;
    bool byEvent;                    // a spawn event at each cycle's start, else a death group
    std::vector<const char*> cycle;  // each group spawns the next, the last the first
};

TEST_F(SpawnBounds, GroupsThatSpawnThemselvesStopAtTheBoundsAndSayItOnce) {
    const std::vector<SelfSpawnCase> cases = {
        {"death group names its own group", false, {"loop"}},
        {"death groups round a cycle", false, {"ping", "pong"}},
        {"spawn event names its own group", true, {"loop"}},
        {"spawn events round a cycle", true, {"ping", "pong"}},
    };
    constexpr int kCapacity = 4;
    for (const SelfSpawnCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Effects fx;
        for (size_t k = 0; k < c.cycle.size(); ++k) {
            const std::string next = c.cycle[(k + 1) % c.cycle.size()];
            ExtendParticleData& d = fx.emitter(c.cycle[k], "e", kCapacity);
            constant(d, TL::Life, 0.05f);
            d.duration = 0.1f;
            if (c.byEvent)
                d.emitterEvents = {{1, 0, next, 0, 0, ""}};
            else
                d.deathGroupName = next;
        }
        scene->addChild(ParticleGroup::create(&fx.m, c.cycle[0]));

        testing::internal::CaptureStderr();
        int mostLive = 0;
        TreeCount most;
        for (int frame = 0; frame < 2 * 60; ++frame) {
            frames(1);
            mostLive = std::max(mostLive, ParticleGroup::liveSpawnedGroups());
            TreeCount now;
            countTree(scene, now);
            most.groups = std::max(most.groups, now.groups);
            most.particles = std::max(most.particles, now.particles);
            most.deepest = std::max(most.deepest, now.deepest);
        }
        const std::string log = testing::internal::GetCapturedStderr();

        // Without the bounds the count doubles every few frames; with them it stops at the cap.
        EXPECT_EQ(mostLive, kMaxLiveSpawnedParticleGroups);
        EXPECT_LE(most.groups, kMaxLiveSpawnedParticleGroups + 1);  // and the one the test made
        EXPECT_LE(most.particles, (kMaxLiveSpawnedParticleGroups + 1) * kCapacity);
        EXPECT_LE(most.deepest, kMaxParticleSpawnDepth);
        for (const char* name : c.cycle)
            EXPECT_EQ(occurrences(log, "group \"" + std::string(name) + "\" not spawned"), 1)
                << log;

        // Every spawned group counts itself out when it goes.
        director()->reset();
        EXPECT_EQ(ParticleGroup::liveSpawnedGroups(), 0);
    }
}

// Large pools: the live spawned groups together never hold more than the slot budget, so a
// self-spawning file of big emitters stops long before the live-group cap.
TEST_F(SpawnBounds, SpawnedGroupsOfLargePoolsStayWithinTheSlotBudget) {
    constexpr int kCapacity = 16384;
    Effects fx;
    ExtendParticleData& d = fx.emitter("loop", "e", kCapacity);
    constant(d, TL::Life, 0.05f);
    d.duration = 0.1f;
    d.emitterEvents = {{1, 0, "loop", 0, 0, ""}};
    scene->addChild(ParticleGroup::create(&fx.m, "loop"));

    testing::internal::CaptureStderr();
    int mostSlots = 0, mostLive = 0;
    for (int frame = 0; frame < 30; ++frame) {
        frames(1);
        mostSlots = std::max(mostSlots, ParticleGroup::liveSpawnedSlots());
        mostLive = std::max(mostLive, ParticleGroup::liveSpawnedGroups());
    }
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_LE(mostSlots, kMaxLiveSpawnedParticleSlots);
    EXPECT_EQ(mostLive, kMaxLiveSpawnedParticleSlots / kCapacity);
    EXPECT_EQ(occurrences(log, "group \"loop\" not spawned"), 1) << log;
    director()->reset();
    EXPECT_EQ(ParticleGroup::liveSpawnedSlots(), 0);
}

// The slots a group will allocate are worked out from its records before anything is built;
// they are what the built group holds, child emitters and their shortfall included.
TEST_F(SpawnBounds, PlannedSlotsAreWhatTheBuiltGroupHolds) {
    struct Case {
        const char* what;
        std::function<void(Effects&)> make;
    };
    const std::vector<Case> cases = {
        {"one emitter", [](Effects& fx) { fx.emitter("g", "e", 300); }},
        {"an empty pool", [](Effects& fx) { fx.emitter("g", "e", 0); }},
        {"a pool beyond the capacity", [](Effects& fx) { fx.emitter("g", "e", 99999); }},
        {"two layers",
         [](Effects& fx) {
             fx.emitter("g", "e", 30);
             ParticleGroupEditorData& g = fx.m.groups["g"];
             ParticleLayerEditorData& top = g.layers["top"];
             top = g.layers["main"];
             top.name = "top";
             top.fullPath = "g\\top";
             top.emitters["e"].fullPath = "g\\top\\e";
             fx.record("g\\top\\e", 70);
         }},
        {"child emitters",
         [](Effects& fx) {
             fx.emitter("g", "e", 40);
             fx.nested("g\\main\\e", "c", 8);
         }},
        {"child emitters two deep, cut short",
         [](Effects& fx) {
             fx.emitter("g", "e", 200);
             fx.nested("g\\main\\e", "c", 30);
             fx.nested("g\\main\\e\\c", "d", 20);
         }},
        {"an intermediate record missing",
         [](Effects& fx) {
             fx.emitter("g", "e", 10);
             fx.nested("g\\main\\e", "c", 30);
             fx.nested("g\\main\\e\\c", "d", 20);
             fx.m.emitterData.erase("g\\main\\e\\c");
         }},
        {"the file's finding: 15,000 slots with a child emitter",
         [](Effects& fx) {
             fx.emitter("g", "e", 15000);
             fx.nested("g\\main\\e", "c", 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Effects fx;
        c.make(fx);
        testing::internal::CaptureStderr();
        const int planned = fx.m.groups["g"].plannedParticleSlots();
        ParticleGroup* group = ParticleGroup::create(&fx.m, "g");
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(group);
        EXPECT_EQ(planned, group->allocatedParticleSlots());
        EXPECT_GT(planned, 0);
    }
}

// A spawn refused for the slot budget builds nothing: the bytes it allocates are measured. The
// group is shaped like the fuzzer's finding: an emitter of 15,000 slots with child emitters.
TEST_F(SpawnBounds, ARefusedSpawnAllocatesNothing) {
    Effects fx;
    fx.emitter("big", "e", 15000);
    fx.nested("big\\main\\e", "c", 16384);
    ParticleGroupEditorData& record = fx.m.groups["big"];
    ParticleGroup* spawner = ParticleGroup::create(&fx.m, "big");
    scene->addChild(spawner);

    testing::internal::CaptureStderr();
    int accepted = 0;
    size_t acceptedBytes = 0;
    while (accepted < 100) {
        AllocationMeter meter;
        ParticleGroup* group = ParticleGroup::createSpawned(record, spawner);
        if (!group) break;
        acceptedBytes = meter.bytes();
        spawner->addChild(group);
        ++accepted;
    }
    EXPECT_EQ(accepted, kMaxLiveSpawnedParticleSlots / record.plannedParticleSlots());
    EXPECT_GT(acceptedBytes, size_t(1) << 20);  // what a built group of this file takes

    size_t refusedBytes = 0;
    {
        AllocationMeter refused;
        for (int attempt = 0; attempt < 1000; ++attempt)
            if (ParticleGroup::createSpawned(record, spawner)) ADD_FAILURE() << attempt;
        refusedBytes = refused.bytes();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(refusedBytes, 0u);
    EXPECT_EQ(occurrences(log, "group \"big\" not spawned"), 1) << log;
}

// The fuzzer's finding played: the group names itself as its death group, and its emitter's
// child emitters do not all fit. Only groups that are built log the shortfall, once per root
// emitter; refused ones are not built at all.
TEST_F(SpawnBounds, TheShortfallOfChildEmittersIsLoggedOncePerBuiltRootEmitter) {
    Effects fx;
    ExtendParticleData& d = fx.emitter("loop", "e", 15000);
    constant(d, TL::Life, 0.05f);
    d.duration = 0.1f;
    d.deathGroupName = "loop";
    fx.nested("loop\\main\\e", "c", 16384);  // 3 of 15,000 child emitters fit

    testing::internal::CaptureStderr();
    scene->addChild(ParticleGroup::create(&fx.m, "loop"));
    std::set<ParticleGroup*> built;  // held, so that no later group takes a freed one's address
    std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
        auto* group = dynamic_cast<ParticleGroup*>(node);
        if (group && built.insert(group).second) group->retain();
        for (engine::Node* child : node->getChildren()) collect(child);
    };
    for (int frame = 0; frame < 20; ++frame) {
        frames(1);
        collect(scene);
    }
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_GE(built.size(), 2u);  // the test's group and spawned ones
    EXPECT_EQ(occurrences(log, "child emitters loop\\main\\e\\c (16384 slots each) not made"),
              static_cast<int>(built.size()))
        << log;
    EXPECT_EQ(occurrences(log, "group \"loop\" not spawned"), 1) << log;
    for (ParticleGroup* group : built) group->release();
}

TEST_F(SpawnBounds, ASpawnInsideTheBoundsIsMadeOneDeeperThanItsSpawner) {
    Effects fx;
    fx.emitter("a", "e", 1).emitterEvents = {{1, 0, "b", 0, 0, ""}};
    fx.emitter("b", "e", 1);
    ParticleGroup* a = ParticleGroup::create(&fx.m, "a");
    a->spawnDepth = kMaxParticleSpawnDepth - 1;  // as if it were itself spawned that deep
    scene->addChild(a);
    frames(1);
    auto* b = dynamic_cast<ParticleGroup*>(scene->getChildByTag(kSpawnedParticleGroupTag));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->spawnDepth, kMaxParticleSpawnDepth);
    EXPECT_EQ(ParticleGroup::liveSpawnedGroups(), 1);
}

TEST_F(SpawnBounds, TheCelebrationStillBurstsEveryRocket) {
    std::unique_ptr<ExtendParticleDataManager> manager(ExtendParticleDataManager::createWithFile(
        engine::FileUtils::resourceRoot() + "/ParticleEx/particle.bin"));
    ASSERT_TRUE(manager);
    ParticleEventServices saved = ParticleEventServices::shared();
    ParticleEventServices::shared().playSound = nullptr;

    testing::internal::CaptureStderr();
    scene->addChild(ParticleGroup::create(manager.get(), "boom_caidai"));
    // Every burst seen, held so that no later one can take a freed one's address.
    std::set<ParticleGroup*> bursts;
    std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
        auto* group = dynamic_cast<ParticleGroup*>(node);
        if (group && group->getName() == "caidai_pop" && bursts.insert(group).second) {
            group->retain();
            EXPECT_EQ(group->spawnDepth, 1);
            EXPECT_EQ(group->getTag(), kSpawnedParticleGroupTag);
        }
        for (engine::Node* child : node->getChildren()) collect(child);
    };
    for (int frame = 0; frame < 4 * 60; ++frame) {
        frames(1);
        collect(scene);
    }
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_EQ(bursts.size(), 5u);  // one per rocket
    EXPECT_EQ(occurrences(log, "not spawned"), 0) << log;
    EXPECT_EQ(scene->getChildrenCount(), 0u);  // and the whole effect took itself away
    for (ParticleGroup* group : bursts) group->release();
    director()->reset();  // the nodes go before the manager they point into
    ParticleEventServices::shared() = saved;
}

}  // namespace
}  // namespace fxtest

// Per-particle child emitters are made one per slot of their parent, each with its own pool, so
// nested records multiply: one emitter and the child emitters below it stay within
// kMaxSlotsWithChildEmitters, the shortfall is said once, and the game's effects are whole.
#include "EmitterFixtures.h"
#include "engine/platform/FileUtils.h"

namespace fxtest {
namespace {

int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

ParticleSystemExtend* rootEmitter(ParticleGroup* group, const std::string& name) {
    if (!group || !group->layersByName.count("main")) return nullptr;
    ParticleLayer* layer = group->layersByName["main"];
    auto it = layer->emittersByName.find(name);
    return it == layer->emittersByName.end() ? nullptr : it->second;
}

// True when every emitter below `emitter` has one child emitter per slot of its parent.
bool everySlotHasItsChildren(const ParticleSystemExtend* emitter) {
    for (const auto& entry : emitter->childEmitters) {
        if (static_cast<int>(entry.second.size()) != emitter->totalParticles) return false;
        for (const ParticleSystemExtend* child : entry.second)
            if (!everySlotHasItsChildren(child)) return false;
    }
    return true;
}

class ChildEmitterBounds : public ParticleTest {};

struct NestingCase {
    const char* what;
    std::vector<int> capacities;  // the root emitter's, then each nested record's below it
    int expectedSlots;            // what the root and its child emitters allocate
};

TEST_F(ChildEmitterBounds, NestedPoolsStopAtTheBoundAndSayItOnce) {
    constexpr int kMax = ParticleSystemExtend::kMaxCapacity;
    const std::vector<NestingCase> cases = {
        // Without the bound: 16384 child emitters of 16384 each, about 170 MB.
        {"largest pool inside largest pool", {kMax, kMax}, 4 * kMax},
        {"three levels of largest pools", {kMax, kMax, kMax}, 4 * kMax},
        // The four child emitters fit, then only three of their 32768 grandchildren.
        {"short two levels down", {4, 8192, 8192}, 4 + 4 * 8192 + 3 * 8192},
        // Tiny pools still cost a node each: they count 16 slots, so 2047 of 32768 are made.
        {"pools of one below largest pools", {2, kMax, 1}, 2 + 2 * kMax + 2047},
    };
    for (const NestingCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Effects fx;
        fx.emitter("fx", "e", c.capacities[0]);
        std::string parent = "fx\\main\\e";
        for (size_t k = 1; k < c.capacities.size(); ++k) {
            const std::string name = "n" + std::to_string(k);
            fx.nested(parent, name, c.capacities[k]);
            parent += "\\" + name;
        }

        testing::internal::CaptureStderr();
        ParticleGroup* group = ParticleGroup::create(&fx.m, "fx");
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(group);
        ParticleSystemExtend* root = rootEmitter(group, "e");
        ASSERT_TRUE(root);

        EXPECT_EQ(root->allocatedParticlesWithChildren(), c.expectedSlots);
        EXPECT_LE(root->allocatedParticlesWithChildren(),
                  ParticleSystemExtend::kMaxSlotsWithChildEmitters);
        EXPECT_EQ(occurrences(log, "particle: emitter fx\\main\\e: "), 1) << log;
        EXPECT_EQ(occurrences(log, "not made"), 1) << log;

        // Slots without child emitters emit and die like the others.
        scene->addChild(group);
        frames(10);
        EXPECT_GT(root->particleCount, 0);
        director()->reset();  // the nodes go before the records they point into
    }
}

TEST_F(ChildEmitterBounds, TheGameEffectsMakeEveryChildEmitter) {
    std::unique_ptr<ExtendParticleDataManager> manager(ExtendParticleDataManager::createWithFile(
        engine::FileUtils::resourceRoot() + "/ParticleEx/particle.bin"));
    ASSERT_TRUE(manager);

    testing::internal::CaptureStderr();
    for (const auto& [name, record] : manager->groups) {
        ParticleGroup* group = ParticleGroup::create(manager.get(), name);
        ASSERT_TRUE(group) << name;
        for (const auto& [layerName, layer] : group->layersByName)
            for (const auto& [emitterName, emitter] : layer->emittersByName)
                EXPECT_TRUE(everySlotHasItsChildren(emitter)) << name << " " << emitterName;
    }
    // The celebration's five rockets each carry a sparkle trail of 28.
    ParticleSystemExtend* rockets =
        rootEmitter(ParticleGroup::create(manager.get(), "boom_caidai"), "3_rockets");
    ASSERT_TRUE(rockets);
    ASSERT_EQ(rockets->childEmitters.size(), 1u);
    EXPECT_EQ(rockets->childEmitters.begin()->second.size(), 5u);
    EXPECT_EQ(rockets->allocatedParticlesWithChildren(), 5 + 5 * 28);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(log, "not made"), 0) << log;
    director()->reset();
}

}  // namespace
}  // namespace fxtest

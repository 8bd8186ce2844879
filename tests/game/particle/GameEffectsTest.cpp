// The game's own effect file (built into Resources/ParticleEx/particle.bin from assets/effects):
// every effect the game names is there, draws something, and the one-shot effects take
// themselves away while the wild ball's aura keeps playing.
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Renderer.h"
#include "game/app/Tables.h"
#include "tests/particle/EmitterFixtures.h"

namespace fxtest {
namespace {

class GameEffects : public ParticleTest {
  protected:
    void SetUp() override {
        ParticleTest::SetUp();
        // Sound events are counted, not played: the test process has no sound device.
        savedServices = ParticleEventServices::shared();
        ParticleEventServices::shared().playSound = [this](const std::string& file, bool, float) {
            played.push_back(file);
        };
        manager.reset(ExtendParticleDataManager::createWithFile(engine::FileUtils::resourceRoot() +
                                                                "/ParticleEx/particle.bin"));
        ASSERT_TRUE(manager) << "the build did not make ParticleEx/particle.bin";
    }
    void TearDown() override {
        ParticleTest::TearDown();  // the nodes go before the manager they point into
        manager.reset();
        ParticleEventServices::shared() = savedServices;
    }
    // Frames until `group` has left the scene (at most `seconds`); the most quads seen in one
    // frame go to `mostQuads`.
    int playOut(ParticleGroup* group, float seconds, size_t& mostQuads) {
        scene->addChild(group);
        const int limit = static_cast<int>(seconds * 60);
        mostQuads = 0;
        for (int f = 1; f <= limit; ++f) {
            frames(1);
            size_t quads = 0;
            for (const auto& batch : director()->getRenderer()->getBatches())
                quads += batch.quadCount;
            mostQuads = std::max(mostQuads, quads);
            if (scene->getChildrenCount() == 0) return f;
        }
        return -1;
    }
    std::unique_ptr<ExtendParticleDataManager> manager;
    ParticleEventServices savedServices;
    std::vector<std::string> played;
};

TEST_F(GameEffects, OneShotEffectsPlayAndRemoveThemselves) {
    std::vector<std::string> names(MERGE_EFFECTS.begin(), MERGE_EFFECTS.end());
    names.push_back("boom_yanwu");
    names.push_back("boom_caidai");
    for (const std::string& name : names) {
        ParticleGroup* group = ParticleGroup::create(manager.get(), name);
        ASSERT_TRUE(group) << name;
        size_t mostQuads = 0;
        int frame = playOut(group, 5, mostQuads);
        EXPECT_GT(frame, 30) << name;      // visible for a while ...
        EXPECT_LT(frame, 4 * 60) << name;  // ... and gone within seconds
        EXPECT_GE(mostQuads, 10u) << name;
    }
}

TEST_F(GameEffects, WildBallAuraKeepsPlaying) {
    ParticleGroup* aura = ParticleGroup::create(manager.get(), "2048_wnq");
    ASSERT_TRUE(aura);
    size_t mostQuads = 0;
    EXPECT_EQ(playOut(aura, 6, mostQuads), -1);
    EXPECT_GE(mostQuads, 40u);
    EXPECT_TRUE(aura->isRunning());
}

TEST_F(GameEffects, CelebrationPlaysItsSound) {
    size_t mostQuads = 0;
    playOut(ParticleGroup::create(manager.get(), "boom_caidai"), 1, mostQuads);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(played[0])) << played[0];
}

}  // namespace
}  // namespace fxtest

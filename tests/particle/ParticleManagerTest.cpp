/*
 * Checks the effect manager from the caller's side: lookup by path, walking and deleting in the
 * editor tree, the default event handlers and loading from disk. Most tests get their manager from
 * loadFull, which fills one, writes it to bytes and parses those again, so an error in the writer
 * or the reader shows up here as well. The editor tree and the emission records are separate maps,
 * so deleting a node leaves its record in place. The handler tests replace the shared services
 * with recording lambdas, and their fixture restores the previous ones.
 */
#include <gtest/gtest.h>

#include "ParticleFixtures.h"
#include "engine/platform/FileUtils.h"
#include "game/particle/InputStream.h"
#include "game/particle/ParticleFileWriter.h"

namespace {

// EXPECT is used because the ASSERT macros need a void function. A failed write therefore carries
// on to the load, and callers have to check the result before using it.
std::unique_ptr<ExtendParticleDataManager> loadFull() {
    ExtendParticleDataManager full;
    fixtures::fillFullManager(full);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(writeParticleFile(full, 106, bytes, error)) << error;
    return fixtures::load(bytes, "res/ParticleEx/particle.bin");
}

TEST(ParticleManager, RecordsAreFoundByTheirExactNamePath) {
    auto m = loadFull();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->getParticleDataByNamePath("fx\\main\\spark"));
    EXPECT_TRUE(m->getParticleDataByNamePath("fx\\main\\spark\\trail"));
    // The whole string is the key, so neither a trailing backslash nor the path of a layer finds a
    // record.
    EXPECT_FALSE(m->getParticleDataByNamePath("fx\\main\\spark\\"));
    EXPECT_FALSE(m->getParticleDataByNamePath("fx\\main"));
    EXPECT_TRUE(m->getParticleDataByNamePath("fx\\main\\spark")
                    ->getTimeLineByType(ExtendParticleData::Life));
    EXPECT_FALSE(m->getParticleDataByNamePath("fx\\main\\spark")
                     ->getTimeLineByType(ExtendParticleData::Angle));
    EXPECT_TRUE(m->isPackedDataExist("atlas"));
    EXPECT_FALSE(m->isPackedDataExist("Atlas"));
    EXPECT_EQ(m->getPackedData("missing"), nullptr);
}

TEST(ParticleManager, EditorTreeWalk) {
    auto m = loadFull();
    ASSERT_TRUE(m);
    struct Case {
        std::vector<std::string> path;
        const char* found;  // full path of the result, or null
    } cases[] = {
        {{"fx", "main", "spark"}, "fx\\main\\spark"},
        {{"fx", "main", "spark", "trail"}, "fx\\main\\spark\\trail"},
        {{"fx", "main", "spark", "trail", "more"}, nullptr},
        {{"fx", "main"}, nullptr},
        {{"fx"}, nullptr},
        {{}, nullptr},
        {{"fx", "other", "spark"}, nullptr},
        {{"nope", "main", "spark"}, nullptr},
    };
    for (auto& c : cases) {
        std::vector<std::string> path = c.path;
        ParticleEmitterEditorData* e = m->getParticleEmitterEditorData(path);
        if (c.found) {
            ASSERT_TRUE(e) << c.found;
            EXPECT_EQ(e->fullPath, c.found);
        } else {
            EXPECT_EQ(e, nullptr) << c.path.size();
        }
    }
}

TEST(ParticleManager, DeletingByPathErasesWhatTheLastComponentNames) {
    auto m = loadFull();
    ASSERT_TRUE(m);
    // This reference points into the tree. It stays usable while children are erased, but not
    // after "fx\\main" is deleted below.
    auto& spark = m->groups.at("fx").layers.at("main").emitters.at("spark");
    // A path with an unknown component deletes nothing at all, not even the deepest part that does
    // exist.
    m->DeleteParticleEditorDataByPath("fx\\main\\spark\\nothing");
    m->DeleteParticleEditorDataByPath("nothing\\main");
    EXPECT_EQ(spark.children.size(), 1u);
    m->DeleteParticleEditorDataByPath("fx\\main\\spark\\trail");
    EXPECT_TRUE(spark.children.empty());
    EXPECT_EQ(m->groups.at("fx").layers.at("main").emitters.size(), 1u);
    m->DeleteParticleEditorDataByPath("fx\\main");
    EXPECT_TRUE(m->groups.at("fx").layers.empty());
    m->DeleteParticleEditorDataByPath("fx");
    EXPECT_EQ(m->groups.count("fx"), 0u);
    m->DeleteParticleGroupEditorDataByName("other");
    // Deleting a name that is already gone has no effect.
    m->DeleteParticleGroupEditorDataByName("other");
    EXPECT_TRUE(m->groups.empty());
    // The records are not part of the tree.
    EXPECT_EQ(m->emitterData.size(), 2u);
    m->DeleteExtendParticleDataByPath("fx\\main\\spark");
    EXPECT_EQ(m->getParticleDataByNamePath("fx\\main\\spark"), nullptr);
}

TEST(ParticleManager, NamePathsSplitAtEveryBackslash) {
    // The number of pieces is the number of backslashes plus one. A trailing backslash thus gives
    // an empty last piece, and an empty string gives one empty piece, not an empty list.
    EXPECT_EQ(splitParticleNamePath("a\\b\\c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(splitParticleNamePath("a\\"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(splitParticleNamePath(""), (std::vector<std::string>{""}));
}

// The default handlers reach the outside world only through the shared services.
class DefaultEventHandlers : public ::testing::Test {
  protected:
    // The services are one object shared by all managers, so a test's lambdas, which capture its
    // local variables, must not stay connected after the test ends.
    void SetUp() override { saved = ParticleEventServices::shared(); }
    void TearDown() override { ParticleEventServices::shared() = saved; }
    ParticleEventServices saved;

    void fire(ExtendParticleDataManager& m, int type, const std::string& text,
              const std::string& text2, engine::Node* owner) {
        // A type without a handler makes at() throw, which fails the test instead of passing
        // silently. The last two arguments are the position that the spawn test expects back.
        m.eventHandlers.at(type)(type, text, 3, 0.5f, text2, nullptr, owner, 12, 34);
    }
};

TEST_F(DefaultEventHandlers, SoundEventPlaysText2OnceAtFullVolume) {
    auto m = loadFull();
    ASSERT_TRUE(m);
    std::vector<std::string> played;
    ParticleEventServices::shared().playSound = [&](const std::string& f, bool loop, float volume) {
        EXPECT_FALSE(loop);
        // The event's own float is 0.5, so a volume of 1 shows that it is not used as the volume.
        EXPECT_EQ(volume, 1.0f);
        played.push_back(f);
    };
    fire(*m, 0, "ignored", "pop.ogg", nullptr);
    EXPECT_EQ(played, std::vector<std::string>{"pop.ogg"});
}

TEST_F(DefaultEventHandlers, SpawnEventBuildsAnExistingGroupOneAboveTheOwner) {
    auto m = loadFull();
    ASSERT_TRUE(m);
    auto* owner = reinterpret_cast<engine::Node*>(&m);  // only passed through
    std::vector<std::string> spawned;
    ParticleEventServices::shared().spawnGroup =
        [&](ParticleGroupEditorData& group, engine::Node* to, float x, float y, int zAbove) {
            EXPECT_EQ(to, owner);
            EXPECT_EQ(x, 12);
            EXPECT_EQ(y, 34);
            EXPECT_EQ(zAbove, 1);
            spawned.push_back(group.name);
        };
    // Of these three events one spawns: the second names a group that does not exist and the third
    // has no owner to attach to.
    fire(*m, 1, "other", "", owner);
    fire(*m, 1, "missing", "", owner);
    fire(*m, 1, "other", "", nullptr);
    EXPECT_EQ(spawned, std::vector<std::string>{"other"});
}

TEST_F(DefaultEventHandlers, UnconnectedServicesDoNothingAndOtherTypesHaveNoHandler) {
    auto m = loadFull();
    ASSERT_TRUE(m);
    ParticleEventServices::shared() = ParticleEventServices();  // nothing connected
    fire(*m, 0, "", "pop.ogg", nullptr);
    fire(*m, 1, "other", "", reinterpret_cast<engine::Node*>(&m));
    EXPECT_EQ(m->eventHandlers.size(), 2u);
    // Types 0 and 1 are the ones with a default handler; for another type the factory returns an
    // empty one.
    EXPECT_FALSE(makeDefaultParticleEventHandler(*m, 2));
}

}  // namespace

namespace {

// A file under the engine's search paths loads by its relative name.
TEST(ParticleManagerFile, LoadsThroughTheEnginesSearchPaths) {
    std::string root = ::testing::TempDir() + "zv_particle_files/";
    ASSERT_TRUE(engine::FileUtils::createDirectories(root + "res/ParticleEx"));
    ExtendParticleDataManager full;
    fixtures::fillFullManager(full);
    std::vector<uint8_t> bytes;
    std::string error;
    // The version differs from the 106 that loadFull writes, and both the manager and the raw
    // stream below have to report this 104.
    ASSERT_TRUE(writeParticleFile(full, 104, bytes, error)) << error;
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(root + "res/ParticleEx/particle.bin",
                                                       bytes.data(), bytes.size()));
    // The first half of a valid file starts with a correct version but ends too early. Loading it
    // has to give null, not a partly filled manager.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 2);
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(root + "res/ParticleEx/cut.bin", cut.data(),
                                                       cut.size()));
    // From here the relative names below resolve under root, whose trailing slash lets "res/..."
    // be appended directly.
    engine::FileUtils::getInstance()->addSearchPath(root);

    std::unique_ptr<ExtendParticleDataManager> m(
        ExtendParticleDataManager::createWithFile("res/ParticleEx/particle.bin"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->version, 104);
    // The root is the part of the name before "ParticleEx/", still relative to the search path.
    EXPECT_EQ(m->rootPath, "res/");
    EXPECT_TRUE(m->getParticleDataByNamePath("fx\\main\\spark"));
    EXPECT_EQ(ExtendParticleDataManager::createWithFile("res/ParticleEx/cut.bin"), nullptr);
    EXPECT_EQ(ExtendParticleDataManager::createWithFile("res/ParticleEx/missing.bin"), nullptr);

    InputStream stream("res/ParticleEx/particle.bin");
    EXPECT_TRUE(stream.valid());
    // The version is the first 16-bit value in the file, so a fresh stream reads it straight away.
    EXPECT_EQ(stream.ReadJInt16(), 104);
    EXPECT_TRUE(InputStream(std::string("res/ParticleEx/missing.bin")).invalid());
}

}  // namespace

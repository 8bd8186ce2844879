// Emitters configured from a property-list description (settings, and a texture as a file name
// or as Base64 text of a gzip-compressed picture): any text either configures an emitter, which
// then runs for a few frames, or is refused with a logged line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/2d/PropertyList.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleSystemQuadExtend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PlistValue root;
    if (!engine::parsePropertyListData(fuzz::text(data, size), "fuzz.plist", root)) return 0;
    if (!root.isDict()) return 0;

    static ExtendParticleDataManager* effects = [] {
        auto* m = new ExtendParticleDataManager();  // lives as long as the process
        m->version = ExtendParticleDataManager::kNewestVersion;
        m->installDefaultEventHandlers();
        return m;
    }();
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    std::srand(7);
    engine::Random::seed(7);
    engine::Scene* scene = engine::Scene::createWithSize(engine::Size(720, 1280));
    director->runWithScene(scene);
    ParticleSystemQuadExtend* emitter = ParticleSystemQuadExtend::create(effects);
    fuzz::check(emitter != nullptr, "an emitter can be made");
    if (emitter->initWithDictionary(root)) {
        fuzz::check(emitter->getTotalParticles() >= 0 &&
                        emitter->getTotalParticles() <= ParticleSystemExtend::kMaxCapacity,
                    "the pool stays within its capacity");
        scene->addChild(emitter);
        for (int frame = 0; frame < 20; ++frame) director->mainLoop(1.0f / 60);
    }
    director->reset();
    return 0;
}

// The effect runtime over any effect file the loader accepts: every group of the file is built
// into a running scene and played for half a second of frames, so that the settings, time lines,
// paths and events of a hostile file reach the emitters, not only the loader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleEventHandlers.h"
#include "game/particle/ParticleGroup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::AudioEngine::useBackend(std::make_unique<engine::SilentAudioBackend>());
    // Sound events hand the file's sound names to the engine's audio, as the game's connection
    // does through its sound facade.
    ParticleEventServices::shared().playSound = [](const std::string& file, bool loop,
                                                   float volume) {
        engine::AudioEngine::getInstance()->play2d(file, loop, volume);
    };
    return 0;
}

// Beside the game's own effect file, so that the textures the records name are found (CTest
// sets ZORVANE_RESOURCES; without it they are missing and the emitters run untextured).
const std::string& effectPath() {
    static const std::string path = [] {
        const char* resources = std::getenv("ZORVANE_RESOURCES");
        return std::string(resources ? resources : "fuzz") + "/ParticleEx/particle.bin";
    }();
    return path;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<ExtendParticleDataManager> manager(ExtendParticleDataManager::createWithData(
        std::vector<uint8_t>(data, data + size), effectPath()));
    if (!manager) return 0;
    // Death groups and spawn events play as in the game (the runtime bounds spawned groups), and
    // pools as the file asks (the runtime bounds what nested emitters allocate).
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    std::srand(7);
    engine::Random::seed(7);
    engine::Scene* scene = engine::Scene::createWithSize(engine::Size(720, 1280));
    director->runWithScene(scene);
    for (const auto& [name, group] : manager->groups) {
        ParticleGroup* effect = ParticleGroup::create(manager.get(), name);
        fuzz::check(effect != nullptr, "every group of a loaded file can be built");
        effect->setPosition(360, 640);
        scene->addChild(effect);
    }
    for (int frame = 0; frame < 30; ++frame) director->mainLoop(1.0f / 60);
    // The groups hold plain pointers into the manager: they go before it does.
    director->reset();
    return 0;
}

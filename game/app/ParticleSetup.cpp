#include "game/app/ParticleSetup.h"

#include <string>

#include "game/audio/SoundManager.h"
#include "game/particle/ParticleEventHandlers.h"
#include "game/particle/ParticleRuntime.h"

ParticleRuntime& gameParticleRuntime() {
    static ParticleRuntime runtime;  // lives as long as the process, like every emitter's data
    return runtime;
}

void setUpGameParticles() {
    ParticleRuntime::install(&gameParticleRuntime());
    // The sound manager is made at the first sound an effect asks for, not before.
    ParticleEventServices::shared().playSound = [](const std::string& file, bool loop,
                                                   float volume) {
        SingletonT<SoundManager>::getInstance()->playSound(file, loop, volume, nullptr);
    };
}

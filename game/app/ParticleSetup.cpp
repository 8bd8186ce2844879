#include "game/app/ParticleSetup.h"

#include <string>

#include "game/audio/SoundManager.h"
#include "game/particle/ParticleEventHandlers.h"

void setUpGameParticles() {
    // The sound manager is made at the first sound an effect asks for, not before.
    ParticleEventServices::shared().playSound = [](const std::string& file, bool loop,
                                                   float volume) {
        SingletonT<SoundManager>::getInstance()->playSound(file, loop, volume, nullptr);
    };
}

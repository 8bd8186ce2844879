#include "game/particle/ParticleEventHandlers.h"

#include "game/particle/ExtendParticleDataManager.h"

ParticleEventServices& ParticleEventServices::shared() {
    static ParticleEventServices services = [] {
        ParticleEventServices made;
        made.spawnGroup = spawnParticleGroupBesideOwner;
        return made;
    }();
    return services;
}

ParticleEventHandler makeDefaultParticleEventHandler(ExtendParticleDataManager& manager, int type) {
    switch (type) {
        case PARTICLE_EVENT_SOUND:
            // The sound named by text2, once, at full volume.
            return [](int, const std::string&, int, float, const std::string& text2, engine::Node*,
                      engine::Node*, float, float) {
                auto& play = ParticleEventServices::shared().playSound;
                if (play) play(text2, false, 1.0f);
            };
        case PARTICLE_EVENT_SPAWN_GROUP:
            // The group named by text, one z above the owner in the owner's parent. Without an
            // owner (a per-particle child emitter) there is no parent to put it in: nothing.
            return
                [&manager](int eventType, const std::string& text, int, float, const std::string&,
                           engine::Node*, engine::Node* owner, float x, float y) {
                    auto it = manager.groups.find(text);
                    if (it == manager.groups.end() || !owner) return;
                    auto& spawn = ParticleEventServices::shared().spawnGroup;
                    if (spawn) spawn(it->second, owner, x, y, eventType);
                };
        default:
            return {};
    }
}

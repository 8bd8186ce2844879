// The handlers that effect events are dispatched to, by event type, and the two that every loaded
// effect file gets: type 0 plays a sound, type 1 spawns another effect group beside the owner.
// What they need from outside the effect data (a sound player, building group nodes) is reached
// through ParticleEventServices, which the layers that own those things fill in: the runtime
// knows nothing of the game's sound.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

class ExtendParticleDataManager;
struct ParticleGroupEditorData;

// (type, text, intValue, floatValue, text2, emitter, owner, x, y); (x, y) is in the space of the
// owner's parent.
using ParticleEventHandler = std::function<void(
    int type, const std::string& text, int intValue, float floatValue, const std::string& text2,
    engine::Node* emitter, engine::Node* owner, float x, float y)>;

enum ParticleEventType : int {
    PARTICLE_EVENT_SOUND = 0,
    PARTICLE_EVENT_SPAWN_GROUP = 1,
};

// Tag of every group that an event or a dying particle spawns.
constexpr int kSpawnedParticleGroupTag = 678;

// Process-wide connections of the default handlers; an empty function makes its event do nothing.
struct ParticleEventServices {
    // Plays a sound effect: (file, loop, volume).
    std::function<void(const std::string& file, bool loop, float volume)> playSound;
    // Builds `group` as a node, tags it kSpawnedParticleGroupTag, places it at (x, y) and adds it
    // to the parent of `owner` with owner's local z order + zAbove.
    std::function<void(ParticleGroupEditorData& group, engine::Node* owner, float x, float y,
                       int zAbove)>
        spawnGroup;

    // The process-wide connections: playSound starts empty (the game connects its SoundManager
    // at start-up, the effect preview its own player), spawnGroup as
    // spawnParticleGroupBesideOwner.
    static ParticleEventServices& shared();
};

// The real group spawner: builds the group and adds it to the owner's parent (nothing when the
// owner has none).
void spawnParticleGroupBesideOwner(ParticleGroupEditorData& group, engine::Node* owner, float x,
                                   float y, int zAbove);

// The default handler of `type` for events of files loaded into `manager`, or an empty function
// for a type that has none.
ParticleEventHandler makeDefaultParticleEventHandler(ExtendParticleDataManager& manager, int type);

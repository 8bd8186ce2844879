// An effect as the game sees it: a node built from one group of the effect file, holding one
// ParticleLayer per layer, each with its emitters. It counts its layers down as their emitters
// finish and remove themselves; when the last one is gone it hides itself and, one main-thread
// tick later, takes itself out of its parent.
//
//   ParticleGroup* burst = ParticleGroup::create(effects, "boom_red");   // null if unknown
//   if (burst) { burst->setPosition(x, y); board->addChild(burst, 10); }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "game/particle/ParticleNode.h"

class ExtendParticleDataManager;
class ParticleLayer;
struct ParticleGroupEditorData;

// Bounds of the groups that effects spawn (death groups, spawn events). A group that spawns
// itself, directly or round a cycle, would otherwise multiply without end, and every live slot
// is work in every frame. The game's own effects spawn 5 groups of 18 slots at a time.
constexpr int kMaxParticleSpawnDepth = 4;          // spawns of spawns of ... of a game-made group
constexpr int kMaxLiveSpawnedParticleGroups = 64;  // alive at once, in the whole process
// Particle slots all live spawned groups may hold together (each group's emitters with their
// child emitters): what one root emitter of a game-made group may hold with its child emitters.
constexpr int kMaxLiveSpawnedParticleSlots = 65536;

// The object whose lifetime the deferred self-removal watches.
class NullClass {};

class ParticleGroup : public CreateT<ParticleGroup, ParticleNode> {
  public:
    // The effect `name` of `manager`, at its editor position, emitting (autoreleased); null when
    // the manager is null or has no such group. The manager must outlive the group.
    static ParticleGroup* create(ExtendParticleDataManager* manager, const std::string& name);

    // The group `record` spawned by an effect node `spawner` (a dying particle's emitter or an
    // event's owner), tagged kSpawnedParticleGroupTag, one spawn deeper than the group the
    // spawner is in; null (logged once per record) when that is deeper than
    // kMaxParticleSpawnDepth, kMaxLiveSpawnedParticleGroups spawned groups are alive, or its
    // particle slots would take the live spawned groups past kMaxLiveSpawnedParticleSlots.
    static ParticleGroup* createSpawned(ParticleGroupEditorData& record,
                                        const engine::Node* spawner);
    // Spawned groups alive now (built by createSpawned and not yet destroyed).
    static int liveSpawnedGroups() { return liveSpawned_; }
    // Particle slots the live spawned groups hold.
    static int liveSpawnedSlots() { return liveSpawnedSlots_; }
    // Particle slots this group's emitters and their child emitters hold.
    int allocatedParticleSlots() const;

    ParticleGroup(const std::string& name, ExtendParticleDataManager* manager);
    ~ParticleGroup() override;
    bool init() override;

    // Hiding or showing again restarts every remaining emitter and stops the group's path.
    void setVisible(bool visible) override;
    // Whether some layer still has a running emitter (not: whether the node is in a scene).
    bool isRunning() const override;
    // Restarts every remaining emitter and resets the running counts.
    void reset();
    // After the last layer has lost its last emitter: report, hide, remove one tick later.
    void doCheckAliveParticleLayerLogic();

    // Editing (an effect editor's): adds the emitter `parentPath\path` to a live group.
    void addParticleSystem(const std::string& path, const std::string& parentPath);
    void refreshParticleSystemBaseOptions(const std::string& path);

    ExtendParticleDataManager* manager = nullptr;
    int aliveLayers = 0;
    int layerCount = 0;
    int runningLayers = 0;
    std::unordered_map<std::string, ParticleLayer*> layersByName;  // the group's children
    std::function<void(ParticleGroup*)> onAllRemoved;
    std::function<void(ParticleGroup*)> onAllFinished;
    std::shared_ptr<NullClass> lifeToken;
    int spawnDepth = 0;  // 0 for a group the game made, its spawner's + 1 for a spawned one

  private:
    bool countedAsSpawned = false;
    int spawnedSlots = 0;  // what this group adds to liveSpawnedSlots_
    static int liveSpawned_;
    static int liveSpawnedSlots_;
};

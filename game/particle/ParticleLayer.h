// One layer of an effect group: a node holding that layer's top-level emitters, counting them
// down as they finish (onFinished) and as they remove themselves (onRemoved), and reporting to
// its group when none is left running or none is left at all.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/particle/ParticleNode.h"

class ExtendParticleDataManager;
class ParticleSystemExtend;

class ParticleLayer : public CreateSimpleT<ParticleLayer, ParticleNode> {
  public:
    ParticleLayer(const std::string& name, const std::string& groupName,
                  ExtendParticleDataManager* manager);
    bool init() override;

    // Restarts every emitter still in the layer; running count back to the created count.
    void reset();
    // Editing: adds an emitter (one component) or a nested emitter below one (more).
    void addParticleSystem(std::vector<std::string>& path, int zOrder);
    void refreshParticleSystemBaseOptions(std::vector<std::string>& path);

    std::string fullPath;
    ExtendParticleDataManager* manager = nullptr;
    std::map<std::string, ParticleSystemExtend*> emittersByName;  // the layer's children
    int aliveEmitters = 0;
    int emitterCount = 0;
    int runningEmitters = 0;
    std::function<void()> onAllRemoved;
    std::function<void()> onAllFinished;
};

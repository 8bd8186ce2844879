/*
 * Runs a group of named particle layers as one effect node. Resetting or changing visibility
 * restarts the layers together, and once no layer is alive the group reports it, hides and queues
 * its own removal. Edits arrive as name paths of group, layer and emitters; the group checks the
 * first two parts and hands the rest to the layer.
 */
#include "game/particle/ParticleGroup.h"

#include "engine/base/FunctionQueue.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleLayer.h"
#include "game/particle/ParticleSystemExtend.h"

ParticleGroup* ParticleGroup::create(ExtendParticleDataManager* manager, const std::string& name) {
    return manager ? manager->createParticleGroupByName(name) : nullptr;
}

ParticleGroup::ParticleGroup(const std::string& name, ExtendParticleDataManager* manager)
    : manager(manager), lifeToken(std::make_shared<NullClass>()) {
    setName(name);
}

int ParticleGroup::liveSpawned_ = 0;
int ParticleGroup::liveSpawnedSlots_ = 0;

// Takes back the stored spawnedSlots instead of counting again, because allocatedParticleSlots()
// follows the current children and may give another number by now.
ParticleGroup::~ParticleGroup() {
    if (!countedAsSpawned) return;
    --liveSpawned_;
    liveSpawnedSlots_ -= spawnedSlots;
}

int ParticleGroup::allocatedParticleSlots() const {
    int slots = 0;
    for (const engine::Node* child : getChildren())
        if (auto* layer = dynamic_cast<const ParticleLayer*>(child))
            for (const auto& entry : layer->emittersByName)
                if (entry.second) slots += entry.second->allocatedParticlesWithChildren();
    return slots;
}

bool ParticleGroup::init() {
    if (!ParticleNode::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool ParticleGroup::isRunning() const {
    return layerCount > 0 && runningLayers > 0;
}

void ParticleGroup::reset() {
    stopActionByTag(kParticlePathActionTag);
    for (auto& entry : layersByName) entry.second->reset();
    // Set after the layers are reset, so whatever the resets did to the counter is overwritten.
    runningLayers = layerCount;
}

// Both showing and hiding reset the group; setting the state it already has does nothing.
void ParticleGroup::setVisible(bool visible) {
    if (visible == isVisible()) return;
    ParticleNode::setVisible(visible);
    reset();
}

// The callback runs first, while the group is still in place, and must not destroy it, since
// members are used afterwards.
void ParticleGroup::doCheckAliveParticleLayerLogic() {
    if (aliveLayers != 0) return;
    if (onAllRemoved) onAllRemoved(this);
    setVisible(false);
    // Not now: this runs inside an emitter's update, below the group in the tree. The token
    // tells the queued function whether the group still exists when it runs.
    std::weak_ptr<NullClass> token = lifeToken;
    ParticleGroup* group = this;
    engine::FunctionQueue::gameThread().push([group, token] {
        if (token.lock()) group->removeFromParentAndCleanup(true);
    });
}

void ParticleGroup::addParticleSystem(const std::string& path, const std::string& parentPath) {
    if (manager) manager->forgetSlotPlans();
    std::vector<std::string> parts = splitParticleNamePath(parentPath + "\\" + path);
    // The lookup gets its own copy, so `parts` stays whole for the steps below.
    std::vector<std::string> lookup = parts;
    ParticleEmitterEditorData* record =
        manager ? manager->getParticleEmitterEditorData(lookup) : nullptr;
    const int zOrder = record ? record->zOrder : 0;
    // With "Fire" as this group, Fire, Main, Sparks passes Sparks to layer Main. Two parts are the
    // minimum; exactly two give an empty `rest`.
    if (parts.size() < 2 || parts[0] != getName()) return;
    auto layer = layersByName.find(parts[1]);
    if (layer == layersByName.end()) return;
    std::vector<std::string> rest(parts.begin() + 2, parts.end());
    layer->second->addParticleSystem(rest, zOrder);
}

void ParticleGroup::refreshParticleSystemBaseOptions(const std::string& path) {
    if (manager) manager->forgetSlotPlans();
    std::vector<std::string> parts = splitParticleNamePath(path);
    if (parts.size() < 2 || parts[0] != getName()) return;
    auto layer = layersByName.find(parts[1]);
    if (layer == layersByName.end()) return;
    std::vector<std::string> rest(parts.begin() + 2, parts.end());
    layer->second->refreshParticleSystemBaseOptions(rest);
}

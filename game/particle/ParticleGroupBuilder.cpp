// Building effect nodes from the editor tree: a group, its layers, their emitters with the
// per-particle child emitters of every nested record, and the callbacks through which emitters,
// layers and groups count each other down. Also the spawning of groups by effect events.
#include "engine/base/Log.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleGroup.h"
#include "game/particle/ParticleLayer.h"
#include "game/particle/ParticleSystemQuadExtend.h"

namespace {

// Construction, initialisation, autorelease, editor position, z order, owner, origin and path.
ParticleGroup* makeGroup(const ParticleGroupEditorData& record, const engine::Vec2& position) {
    // Until autorelease below, the new group belongs to this function alone, so a failed init is
    // answered with a plain delete.
    auto* group = new ParticleGroup(record.name, record.manager);
    if (!group->init()) {
        delete group;
        return nullptr;
    }
    group->autorelease();
    group->setPosition(position);
    group->setLocalZOrder(record.zOrder);
    group->owner = group;
    // The origin must be in place before the path starts, because runPathToNode puts the node at
    // origin plus a drawn offset. An empty or unknown path name leaves the position set above as
    // it is.
    group->origin = engine::Vec3(record.position.x, record.position.y, 0);
    if (record.manager) record.manager->runPathToNode(record.pathName, group);
    return group;
}

}  // namespace

ParticleGroup* ParticleGroupEditorData::createParticleGroup() {
    ParticleGroup* group = makeGroup(*this, position);
    if (!group) return nullptr;
    for (auto& entry : layers) {
        ParticleLayer* layer = entry.second.createParticleLayer(name, group);
        // A layer that could not be built is skipped before any count is raised: it has no
        // callback to bring the count down again, so the group would never reach zero.
        if (!layer) continue;
        group->addChild(layer, layer->getLocalZOrder());
        group->layersByName[layer->getName()] = layer;
        // The layer keeps the group as a plain pointer, so it may fire this only while the group
        // exists. The count drops first, so that the check sees it without this layer.
        layer->onAllRemoved = [group] {
            group->aliveLayers -= 1;
            group->doCheckAliveParticleLayerLogic();
        };
        // With three layers runningLayers goes 3, 2, 1, 0, and only the third call reports. The
        // group's own callback may be unset, hence the second test.
        layer->onAllFinished = [group] {
            if (--group->runningLayers == 0 && group->onAllFinished) group->onAllFinished(group);
        };
        group->aliveLayers += 1;
        group->layerCount = group->runningLayers = group->aliveLayers;
    }
    return group;
}

ParticleGroup* ParticleGroupEditorData::createParticleGroup(const engine::Vec2& at) {
    ParticleGroup* group = makeGroup(*this, at);
    if (!group) return nullptr;
    for (auto& entry : layers) {
        ParticleLayer* layer = entry.second.createParticleLayer(name, group);
        if (!layer) continue;
        group->addChild(layer, layer->getLocalZOrder());
        layer->onAllRemoved = [group] {
            group->aliveLayers -= 1;
            group->doCheckAliveParticleLayerLogic();
        };
        group->aliveLayers += 1;
    }
    return group;
}

// Makes the node first, then each top-level emitter with its nested ones, and ties the emitter's
// callbacks to the layer's counts. Adding the layer to the group and connecting the layer's own
// callbacks are left to the caller.
ParticleLayer* ParticleLayerEditorData::createParticleLayer(const std::string& groupName,
                                                            ParticleGroup* group) {
    auto* layer = new ParticleLayer(name, groupName, manager);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    layer->setPosition(position);
    layer->setLocalZOrder(zOrder);
    layer->owner = group;
    layer->origin = engine::Vec3(position.x, position.y, 0);
    if (manager) manager->runPathToNode(pathName, layer);

    for (auto& entry : emitters) {
        ParticleEmitterEditorData& record = entry.second;
        // Filled with the full path and z order of every record below this emitter, and new for
        // each emitter. The map's sorting matters: a path comes before any longer path that begins
        // with it, so a parent is added before its children.
        std::map<std::string, int> nested;
        ParticleSystemExtend* emitter = record.createParticleEmitter(nested, group, true);
        if (!emitter) continue;
        // The trailing separator keeps siblings apart: the prefix "boom\fire\spark\" does not
        // match "boom\fire\spark2\ash". For "boom\fire\spark\smoke\ash" the remainder handed to
        // the emitter is "smoke\ash".
        const std::string prefix = emitter->editorPath + "\\";
        for (auto& child : nested) {
            if (child.first.compare(0, prefix.size(), prefix) != 0) continue;
            std::vector<std::string> parts =
                splitParticleNamePath(child.first.substr(prefix.size()));
            emitter->addParticleSystem(parts, child.second);
        }
        layer->addChild(emitter, record.zOrder);
        layer->emittersByName[emitter->getName()] = emitter;
        // Must be called while the emitter still exists, since its name is read to find the map
        // entry. The entry goes before the layer reports, so whoever hears onAllRemoved no longer
        // finds this emitter in the map.
        emitter->onRemoved = [layer, emitter] {
            layer->aliveEmitters -= 1;
            layer->emittersByName.erase(emitter->getName());
            if (layer->aliveEmitters == 0 && layer->onAllRemoved) layer->onAllRemoved();
        };
        emitter->onFinished = [layer] {
            if (--layer->runningEmitters == 0 && layer->onAllFinished) layer->onAllFinished();
        };
        layer->aliveEmitters += 1;
        layer->emitterCount = layer->runningEmitters = layer->aliveEmitters;
    }
    return layer;
}

// Works in two modes. For a root it creates the node and then walks the children; for a nested
// record it only notes the path and z order, recurses, and returns null, which there is no
// failure. A root A with child B and grandchild C thus yields the node A and the entries B and C.
ParticleSystemExtend* ParticleEmitterEditorData::createParticleEmitter(
    std::map<std::string, int>& nested, ParticleGroup* group, bool isRoot) {
    if (!isRoot) {
        nested.emplace(fullPath, zOrder);
        for (auto& child : children) child.second.createParticleEmitter(nested, group, false);
        return nullptr;
    }
    ParticleSystemQuadExtend* emitter = ParticleSystemQuadExtend::create(manager);
    if (!emitter) return nullptr;
    emitter->owner = group;
    emitter->setPosition(position);
    emitter->origin = engine::Vec3(position.x, position.y, 0);
    if (manager) manager->runPathToNode(pathName, emitter);
    emitter->setName(name);
    emitter->editorPath = fullPath;
    emitter->setLocalZOrder(zOrder);
    // A missing settings record is logged but does not stop the build: the emitter is still
    // returned, and the layer counts it like the others.
    if (!emitter->initWithExtendParticalDataNamePath(fullPath))
        engine::log("particle: emitter %s has no settings record; it shows nothing",
                    fullPath.c_str());
    for (auto& child : children) child.second.createParticleEmitter(nested, group, false);
    return emitter;
}

ParticleGroup* ExtendParticleDataManager::createParticleGroupByName(const std::string& name) {
    auto it = groups.find(name);
    return it == groups.end() ? nullptr : it->second.createParticleGroup();
}

ParticleGroup* ExtendParticleDataManager::createParticleGroupByName(const std::string& name,
                                                                    const engine::Vec2& position) {
    auto it = groups.find(name);
    return it == groups.end() ? nullptr : it->second.createParticleGroup(position);
}

namespace {

// How many spawns deep the group holding `node` is (0 outside any group).
int spawnDepthAt(const engine::Node* node) {
    // The search begins with the node itself, so a group passed as spawner gives its own depth.
    // The nearest group is enough because each carries its depth; counting enclosing groups would
    // miss spawns placed beside their spawner instead of inside it.
    for (; node; node = node->getParent())
        if (auto* group = dynamic_cast<const ParticleGroup*>(node)) return group->spawnDepth;
    return 0;
}

}  // namespace

ParticleGroup* ParticleGroup::createSpawned(ParticleGroupEditorData& record,
                                            const engine::Node* spawner) {
    // A game-made group has depth 0, so its spawns get 1 and the chain may go on to 4; a fifth
    // generation is refused.
    const int depth = spawnDepthAt(spawner) + 1;
    const bool tooDeep = depth > kMaxParticleSpawnDepth;
    if (tooDeep || liveSpawned_ >= kMaxLiveSpawnedParticleGroups) {
        if (!record.spawnRefusalLogged) {
            if (tooDeep)
                engine::log(
                    "particle: group \"%s\" not spawned: it would be %d spawns deep, "
                    "more than %d (does it spawn itself?)",
                    record.name.c_str(), depth, kMaxParticleSpawnDepth);
            else
                engine::log(
                    "particle: group \"%s\" not spawned: %d spawned groups are alive, "
                    "the most there may be",
                    record.name.c_str(), kMaxLiveSpawnedParticleGroups);
        }
        // One flag per record serves all three refusals, so after the first message a later
        // refusal for another reason stays silent too.
        record.spawnRefusalLogged = true;
        return nullptr;
    }
    // Every bound is checked before anything is built: a refused spawn allocates nothing.
    const int planned = record.plannedParticleSlots();
    // Comparing with the room left avoids a sum that could overflow int. With 262000 slots held,
    // 144 remain: a plan of 144 passes and one of 145 is refused.
    if (planned > kMaxLiveSpawnedParticleSlots - liveSpawnedSlots_) {
        if (!record.spawnRefusalLogged)
            engine::log(
                "particle: group \"%s\" not spawned: its %d particle slots would take the live "
                "spawned groups past %d",
                record.name.c_str(), planned, kMaxLiveSpawnedParticleSlots);
        record.spawnRefusalLogged = true;
        return nullptr;
    }
    ParticleGroup* group = record.createParticleGroup();
    if (!group) return nullptr;
    const int slots = group->allocatedParticleSlots();  // the plan, unless an allocation failed
    group->setTag(kSpawnedParticleGroupTag);
    // Set before the group joins a scene, so that whatever it spawns later reads the right depth.
    group->spawnDepth = depth;
    group->countedAsSpawned = true;
    // The amount added to the shared total is kept with the group, so the same figure can be taken
    // off again even if its emitters have changed by then.
    group->spawnedSlots = slots;
    ++liveSpawned_;
    liveSpawnedSlots_ += slots;
    return group;
}

// The spawn-group event: the new group goes beside the effect that fired the event, one z order
// above it. An owner outside any tree has nowhere to put it.
void spawnParticleGroupBesideOwner(ParticleGroupEditorData& record, engine::Node* owner, float x,
                                   float y, int zAbove) {
    // Checked before anything is created, so a spawn with no place to go neither builds a group
    // nor takes from the live limits.
    engine::Node* parent = owner ? owner->getParent() : nullptr;
    if (!parent) return;
    ParticleGroup* group = ParticleGroup::createSpawned(record, owner);
    if (!group) return;
    // Replaces the editor position given at creation; x and y are read in the space of the owner's
    // parent, which is where the group is added.
    group->setPosition(x, y);
    parent->addChild(group, owner->getLocalZOrder() + zAbove);
}

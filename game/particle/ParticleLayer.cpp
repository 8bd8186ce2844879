/*
 * Edits and refreshes walk a name path one component at a time: the front name selects an entry of
 * emittersByName, and what remains is passed to that emitter, which resolves it further. A path of
 * one component is handled at the layer itself. Everything here relies on the map's keys being the
 * emitters' names, and an empty path or unknown parent name changes nothing.
 */
#include "game/particle/ParticleLayer.h"

#include "engine/base/Log.h"
#include "game/particle/ParticleSystemExtend.h"
#include "game/particle/ParticleSystemQuadExtend.h"

// Group "boom" and layer "fire" give "boom\fire", which addParticleSystem extends to form an
// emitter's settings path.
ParticleLayer::ParticleLayer(const std::string& name, const std::string& groupName,
                             ExtendParticleDataManager* manager)
    : fullPath(groupName + "\\" + name), manager(manager) {
    setName(name);
}

bool ParticleLayer::init() {
    if (!ParticleNode::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void ParticleLayer::reset() {
    stopActionByTag(kParticlePathActionTag);
    for (auto& entry : emittersByName) entry.second->resetSystem();
    runningEmitters = emitterCount;
}

void ParticleLayer::addParticleSystem(std::vector<std::string>& path, int zOrder) {
    engine::log("==> layer add particle system %s, without count %d", getName().c_str(),
                static_cast<int>(path.size()));
    if (path.empty()) return;
    const std::string name = path.front();
    if (path.size() == 1) {
        // Refused before anything is created, because a second emitter of that name would replace
        // the first in the map while both stayed children.
        if (emittersByName.count(name)) {
            engine::log("==> layer add particle system fails");
            return;
        }
        engine::log("==> layer add particle system success %s", name.c_str());
        ParticleSystemQuadExtend* emitter = ParticleSystemQuadExtend::create(manager);
        if (!emitter) return;
        emitter->setName(name);
        emitter->editorPath = fullPath + "\\" + name;
        emitter->setLocalZOrder(zOrder);
        emitter->initWithExtendParticalDataNamePath(emitter->editorPath);
        addChild(emitter, zOrder);
        emittersByName[name] = emitter;
        return;
    }
    auto it = emittersByName.find(name);
    if (it == emittersByName.end()) return;
    engine::log("==> layer add particle system success %s", name.c_str());
    // A copy without the front name, so the caller's vector stays whole: {"spark", "smoke"} sends
    // {"smoke"} to the emitter "spark".
    std::vector<std::string> rest(path.begin() + 1, path.end());
    it->second->addParticleSystem(rest, zOrder);
}

void ParticleLayer::refreshParticleSystemBaseOptions(std::vector<std::string>& path) {
    if (path.empty()) return;
    auto it = emittersByName.find(path.front());
    if (it == emittersByName.end()) return;
    if (path.size() == 1) {
        it->second->refreshBaseOptionsFromExtendParticleData();
        return;
    }
    std::vector<std::string> rest(path.begin() + 1, path.end());
    it->second->refreshBaseOptionsFromExtendParticleData(rest);
}

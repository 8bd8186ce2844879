/*
 * Loads an effect file into the manager's maps and serves lookups and editing deletions on them.
 * Both create functions end in initWithData, which empties the manager, runs the loader over the
 * bytes and then fills in default event handlers. Lookups return pointers into the maps, so
 * deleting an entry or loading again invalidates what was handed out. Deletions that can change a
 * group's content also reset the groups' slot plans.
 */
#include "game/particle/ExtendParticleDataManager.h"

#include "engine/platform/FileUtils.h"
#include "game/particle/InputStream.h"
#include "game/particle/ParticleFileLoader.h"

ExtendParticleDataManager* ExtendParticleDataManager::createWithFile(const std::string& path) {
    auto* manager = new ExtendParticleDataManager();
    if (manager->initWithFile(path)) return manager;
    delete manager;
    return nullptr;
}

bool ExtendParticleDataManager::initWithFile(const std::string& path) {
    return initWithData(engine::FileUtils::getInstance()->getDataFromFile(path), path);
}

ExtendParticleDataManager* ExtendParticleDataManager::createWithData(std::vector<uint8_t> contents,
                                                                     const std::string& path) {
    auto* manager = new ExtendParticleDataManager();
    if (manager->initWithData(std::move(contents), path)) return manager;
    delete manager;
    return nullptr;
}

bool ExtendParticleDataManager::initWithData(std::vector<uint8_t> contents,
                                             const std::string& path) {
    // Also drops the event handlers, so custom ones have to be set after loading, not before.
    clear();
    // Must follow clear(), which empties rootPath as well.
    rootPath = rootPathOf(path);
    InputStream in(std::move(contents));
    if (!ParticleFileLoader(in, *this, path).load()) {
        // A failed load may already have filled some maps; clearing again leaves no half-loaded
        // effect behind.
        clear();
        return false;
    }
    installDefaultEventHandlers();
    return true;
}

std::string ExtendParticleDataManager::rootPathOf(const std::string& path) {
    // "res/ParticleEx/fire.bin" gives "res/", "fx/fire.bin" gives "fx/", and "fire.bin" gives an
    // empty string.
    size_t at = path.rfind("ParticleEx");
    if (at != std::string::npos) return path.substr(0, at);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void ExtendParticleDataManager::clear() {
    version = 0;
    title.clear();
    rootPath.clear();
    emitterData.clear();
    groups.clear();
    customZones.clear();
    clipTextures.clear();
    dynamicTextures.clear();
    paths.clear();
    packs.clear();
    eventHandlers.clear();
}

void ExtendParticleDataManager::installDefaultEventHandlers() {
    // The check keeps a handler that is already set, so calling this again is harmless. The new
    // handler is made with a reference to this manager.
    for (int type : {PARTICLE_EVENT_SOUND, PARTICLE_EVENT_SPAWN_GROUP})
        if (!eventHandlers.count(type))
            eventHandlers.emplace(type, makeDefaultParticleEventHandler(*this, type));
}

ExtendParticleData* ExtendParticleDataManager::getParticleDataByNamePath(
    const std::string& namePath) {
    auto it = emitterData.find(namePath);
    return it == emitterData.end() ? nullptr : &it->second;
}

bool ExtendParticleDataManager::isPackedDataExist(const std::string& name) const {
    return packs.count(name) != 0;
}

PackedInfo* ExtendParticleDataManager::getPackedData(const std::string& name) {
    auto it = packs.find(name);
    return it == packs.end() ? nullptr : &it->second;
}

ParticleEmitterEditorData* ExtendParticleDataManager::getParticleEmitterEditorData(
    std::vector<std::string>& path) {
    if (path.empty()) return nullptr;
    auto it = groups.find(path.front());
    if (it == groups.end()) return nullptr;
    // The group's name is removed only once the group is found, so an unknown group leaves the
    // caller's path untouched. On success the group consumes the rest; pass a copy if the path is
    // needed later.
    path.erase(path.begin());
    return it->second.getParticleEmitterEditorData(path);
}

void ExtendParticleDataManager::DeleteParticleGroupEditorDataByName(const std::string& name) {
    groups.erase(name);
}

void ExtendParticleDataManager::DeleteExtendParticleDataByPath(const std::string& namePath) {
    // Pointers obtained from getParticleDataByNamePath for this record dangle from here on.
    emitterData.erase(namePath);
    forgetSlotPlans();
}

void ExtendParticleDataManager::forgetSlotPlans() {
    // Resets all groups, without working out which of them use the changed data; -1 stands for no
    // plan.
    for (auto& group : groups) group.second.plannedSlots = -1;
}

void ExtendParticleDataManager::DeleteParticleEditorDataByPath(const std::string& path) {
    // Done before the path is looked at, so plans are forgotten even when nothing turns out to
    // match.
    forgetSlotPlans();
    std::vector<std::string> parts = splitParticleNamePath(path);
    if (parts.size() == 1) {
        groups.erase(parts.front());
        return;
    }
    auto it = groups.find(parts.front());
    if (it == groups.end()) return;
    // The group deletes relative to itself: for "group\layer\emitter" it receives only layer and
    // emitter.
    parts.erase(parts.begin());
    it->second.DeleteParticleEditorDataByPath(parts);
}

// Everything one effect file holds, in memory: the editor tree of groups, layers and emitters, one
// settings record per emitter, the shared zones, grids, frame animations, motion paths and texture
// atlases, and the event handlers. Nodes made from it keep plain pointers into it, so it must
// outlive them; it is not reference-counted and belongs to whoever created it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/particle/ExtendParticleData.h"
#include "game/particle/ParticleEditorData.h"
#include "game/particle/ParticleEventHandlers.h"
#include "game/particle/ParticleSharedData.h"
#include "game/particle/PathData.h"

namespace engine {
class ActionInterval;
class Node;
}  // namespace engine
class ParticleGroup;
class ParticleNode;

class ExtendParticleDataManager {
  public:
    // Format versions the loader and the writer know.
    static constexpr int kOldestVersion = 100;
    static constexpr int kNewestVersion = 106;

    ExtendParticleDataManager() = default;
    ~ExtendParticleDataManager() = default;
    ExtendParticleDataManager(const ExtendParticleDataManager&) = delete;
    ExtendParticleDataManager& operator=(const ExtendParticleDataManager&) = delete;

    // The manager of the effect file `path` (found through the engine's search paths), or null
    // (with the reason logged) when it cannot be read or is not a whole effect file.
    static ExtendParticleDataManager* createWithFile(const std::string& path);
    bool initWithFile(const std::string& path);

    // A manager loaded from a file's contents, or null (with the reason logged) when they are not
    // a whole effect file. `path` names the file in messages and gives rootPath. Caller owns it.
    static ExtendParticleDataManager* createWithData(std::vector<uint8_t> contents,
                                                     const std::string& path);
    // Loads the contents; on failure logs the file and the section, leaves the manager empty and
    // returns false.
    bool initWithData(std::vector<uint8_t> contents, const std::string& path);

    ExtendParticleData* getParticleDataByNamePath(const std::string& namePath);
    // A new group node of the effect `name` (autoreleased, emitting), or null when there is no
    // such group. The manager must outlive it.
    ParticleGroup* createParticleGroupByName(const std::string& name);
    ParticleGroup* createParticleGroupByName(const std::string& name, const engine::Vec2& position);

    // Path motion. The easing wrapper of `type` around `action` (`action` itself for none); null
    // for a null action or a type above 30.
    engine::ActionInterval* createEaseAction(EaseType type, engine::ActionInterval* action);
    // One pass of the path `name` for `node`, with fresh random values (autoreleased); null for
    // a null node, an unknown path or a path without steps.
    engine::ActionInterval* getPathAction(const std::string& name, engine::Node* node);
    // Places `node` at its origin plus the path's drawn offset and runs the path on it (tag 345).
    void runPathToNode(const std::string& name, ParticleNode* node);
    bool isPackedDataExist(const std::string& name) const;
    PackedInfo* getPackedData(const std::string& name);
    // Walks group, layer, emitter and nested emitters, consuming `path` from the front.
    ParticleEmitterEditorData* getParticleEmitterEditorData(std::vector<std::string>& path);

    // Editing operations of an effect editor; names that are not found are ignored.
    void DeleteParticleGroupEditorDataByName(const std::string& name);
    void DeleteExtendParticleDataByPath(const std::string& namePath);
    // "group" erases the group; "group\layer[\emitter...]" erases what the last component names.
    void DeleteParticleEditorDataByPath(const std::string& path);
    // Forgets every group's planned particle slots; the editing operations call it, and so must
    // whoever changes emitterData or groups directly after effects have spawned.
    void forgetSlotPlans();

    // Installs the default handlers of types 0 and 1 where no handler is set yet.
    void installDefaultEventHandlers();
    // Empties every map and resets the header.
    void clear();

    // The part of `path` before the last "ParticleEx"; for a file elsewhere, its folder
    // (through the last "/", empty when there is none).
    static std::string rootPathOf(const std::string& path);

    int version = 0;
    std::string title;
    std::string rootPath;
    std::map<std::string, ExtendParticleData> emitterData;
    std::map<std::string, ParticleGroupEditorData> groups;
    std::map<std::string, ParticleCustomCreateZoneData> customZones;
    std::map<std::string, ParticleClipTextureData> clipTextures;
    std::map<std::string, ParticleDynamicTextrueData> dynamicTextures;
    std::map<std::string, PathData> paths;
    std::map<std::string, PackedInfo> packs;
    std::map<int, ParticleEventHandler> eventHandlers;
};

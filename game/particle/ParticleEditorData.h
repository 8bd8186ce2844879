// The editor tree of the effect file: effect groups hold layers, layers hold emitters, emitters
// hold nested emitters to any depth. Each level is found by name; full paths join the names with
// a backslash ("group\layer\emitter\nested") and key the emitters' ExtendParticleData records.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/math/Vec2.h"

class ExtendParticleDataManager;
class ParticleGroup;
class ParticleLayer;
class ParticleSystemExtend;

// Splits a name path at every backslash, keeping empty components.
std::vector<std::string> splitParticleNamePath(const std::string& path);

struct ParticleEmitterEditorData {
    ExtendParticleDataManager* manager = nullptr;
    std::string name;
    std::string fullPath;
    std::string pathName;
    int zOrder = 0;
    engine::Vec2 position;
    std::map<std::string, ParticleEmitterEditorData> children;

    // Consumes `path` from the front through the nested emitters; this emitter when it is empty,
    // null as soon as a component is missing.
    ParticleEmitterEditorData* getParticleEmitterEditorData(std::vector<std::string>& path);
    // Erases the nested emitter named by the last component, descending through the others.
    void DeleteParticleEditorDataByPath(std::vector<std::string>& path);
    // As the root of a layer's emitter (isRoot): the emitter node, initialised from its record,
    // with `nested` filled with (full path, z order) of every nested emitter below it. Below
    // the root only `nested` is filled and the result is null.
    ParticleSystemExtend* createParticleEmitter(std::map<std::string, int>& nested,
                                                ParticleGroup* group, bool isRoot);
};

struct ParticleLayerEditorData {
    ExtendParticleDataManager* manager = nullptr;
    std::string name;
    std::string fullPath;
    std::string pathName;
    engine::Vec2 position;
    int zOrder = 0;
    std::map<std::string, ParticleEmitterEditorData> emitters;

    // The emitter named by the components (emitter, nested, ...); null when `path` is empty.
    ParticleEmitterEditorData* getParticleEmitterEditorData(std::vector<std::string>& path);
    void DeleteParticleEditorDataByPath(std::vector<std::string>& path);
    // The layer node with its emitters and their per-particle child emitters (autoreleased).
    ParticleLayer* createParticleLayer(const std::string& groupName, ParticleGroup* group);
};

struct ParticleGroupEditorData {
    ExtendParticleDataManager* manager = nullptr;
    std::string name;
    std::string pathName;
    engine::Vec2 position;
    int zOrder = 0;
    std::map<std::string, ParticleLayerEditorData> layers;
    bool spawnRefusalLogged = false;  // a spawn of this group beyond the bounds was reported
    int plannedSlots = -1;            // plannedParticleSlots() once worked out; -1 before

    // The emitter named by the components (layer, emitter, nested, ...).
    ParticleEmitterEditorData* getParticleEmitterEditorData(std::vector<std::string>& path);
    void DeleteParticleEditorDataByPath(std::vector<std::string>& path);
    // The particle slots createParticleGroup() allocates (the emitters' pools and their child
    // emitters'), worked out from the records without building anything; kept after the first
    // call (the editing calls that change the tree forget it).
    int plannedParticleSlots();
    // The group node at the record's position, emitting (autoreleased).
    ParticleGroup* createParticleGroup();
    // The same tree at `position`, counting only removals (it never reports running).
    ParticleGroup* createParticleGroup(const engine::Vec2& position);
};

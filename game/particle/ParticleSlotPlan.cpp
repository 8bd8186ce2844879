// The particle slots a group will allocate, worked out from the records alone, so that a spawn
// beyond the budget of spawned slots is refused before anything is built. It follows the
// builder step by step: each layer's root emitter takes its record's capacity, and every nested
// record adds one child emitter per slot of its parent as far as
// ParticleSystemExtend::childEmittersThatFit allows, in the order the builder adds them.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleEditorData.h"
#include "game/particle/ParticleSystemExtend.h"

namespace {

// An emitter as built: its slot count (totalParticles) and its child emitters by name.
struct PlannedEmitter {
    int total = 1;
    std::map<std::string, std::vector<PlannedEmitter>> children;
};

class SlotPlanner {
  public:
    explicit SlotPlanner(ExtendParticleDataManager* manager) : _manager(manager) {}

    // What the root emitter of `record` and its child emitters allocate.
    int rootSlots(const ParticleEmitterEditorData& record) {
        int allocated = 0;
        PlannedEmitter root = make(record.fullPath, allocated);
        _rootAllocated = allocated;
        _childSlots = 0;
        _slots = allocated;
        std::map<std::string, int> nested;
        collectNested(record, nested);
        const std::string prefix = record.fullPath + "\\";
        for (const auto& entry : nested) {
            if (entry.first.compare(0, prefix.size(), prefix) != 0) continue;
            const std::vector<std::string> parts =
                splitParticleNamePath(entry.first.substr(prefix.size()));
            if (!parts.empty()) add(root, record.fullPath, parts, 0);
        }
        return _slots;
    }

  private:
    const ExtendParticleData* recordOf(const std::string& path) const {
        return _manager ? _manager->getParticleDataByNamePath(path) : nullptr;
    }

    // A new emitter bound to the record at `path`: it starts with one slot and grows to the
    // record's capacity.
    PlannedEmitter make(const std::string& path, int& allocated) const {
        PlannedEmitter e;
        allocated = 1;
        if (const ExtendParticleData* record = recordOf(path)) {
            e.total = std::clamp(record->totalParticles, 0, ParticleSystemExtend::kMaxCapacity);
            allocated = std::max(allocated, e.total);
        }
        return e;
    }

    static void collectNested(const ParticleEmitterEditorData& record,
                              std::map<std::string, int>& nested) {
        for (const auto& child : record.children) {
            nested.emplace(child.second.fullPath, child.second.zOrder);
            collectNested(child.second, nested);
        }
    }

    void add(PlannedEmitter& e, const std::string& path, const std::vector<std::string>& parts,
             size_t at) {
        const std::string& name = parts[at];
        const std::string childPath = path + "\\" + name;
        auto createChildren = [&] {
            std::vector<PlannedEmitter>& list = e.children[name];
            const int slotsEach =
                ParticleSystemExtend::slotsCountedPerChildEmitter(recordOf(childPath));
            const int count = ParticleSystemExtend::childEmittersThatFit(
                _rootAllocated, _childSlots, slotsEach, e.total);
            for (int i = 0; i < count; ++i) {
                int allocated = 0;
                list.push_back(make(childPath, allocated));
                _childSlots += std::max(allocated, slotsEach);
                _slots += allocated;
            }
        };
        if (at + 1 == parts.size()) {
            if (e.children.count(name) || !recordOf(childPath)) return;
            createChildren();
            return;
        }
        if (!e.children.count(name)) createChildren();
        for (PlannedEmitter& child : e.children[name]) add(child, childPath, parts, at + 1);
    }

    ExtendParticleDataManager* _manager;
    int _rootAllocated = 0, _childSlots = 0, _slots = 0;
};

}  // namespace

int ParticleGroupEditorData::plannedParticleSlots() {
    if (plannedSlots >= 0) return plannedSlots;
    SlotPlanner planner(manager);
    long long slots = 0;
    for (const auto& layer : layers)
        for (const auto& emitter : layer.second.emitters)
            slots += planner.rootSlots(emitter.second);
    plannedSlots = static_cast<int>(std::min<long long>(slots, 1LL << 30));
    return plannedSlots;
}

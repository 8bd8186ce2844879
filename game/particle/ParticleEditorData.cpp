/*
 * Finds and erases entries of the editor tree by a list of names. Each level takes its own name
 * off the front of the shared `path` and hands the rest to the next level, so the caller's vector
 * is shortened along the way, even when the search fails.
 */
#include "game/particle/ParticleEditorData.h"

std::vector<std::string> splitParticleNamePath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = path.find('\\', start);
        parts.push_back(
            path.substr(start, at == std::string::npos ? std::string::npos : at - start));
        // The last part has no backslash after it: "a\b" gives a and b, "a\" gives a and an empty
        // part, and an empty path gives one empty part.
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

namespace {

// Takes the first component off `path`.
std::string popFront(std::vector<std::string>& path) {
    // front() needs a non-empty path, so callers test for that first.
    std::string first = std::move(path.front());
    path.erase(path.begin());
    return first;
}

// Shared descent of the three levels: one component erases that entry, more descend into it.
template <typename Map>
void deleteByPath(Map& entries, std::vector<std::string>& path) {
    if (path.empty()) return;
    if (path.size() == 1) {
        // Everything nested below the entry goes with it; an unknown name erases nothing.
        entries.erase(path.front());
        return;
    }
    auto it = entries.find(popFront(path));
    if (it != entries.end()) it->second.DeleteParticleEditorDataByPath(path);
}

}  // namespace

ParticleEmitterEditorData* ParticleEmitterEditorData::getParticleEmitterEditorData(
    std::vector<std::string>& path) {
    ParticleEmitterEditorData* at = this;
    while (!path.empty()) {
        auto it = at->children.find(popFront(path));
        if (it == at->children.end()) return nullptr;
        at = &it->second;
    }
    return at;
}

void ParticleEmitterEditorData::DeleteParticleEditorDataByPath(std::vector<std::string>& path) {
    deleteByPath(children, path);
}

ParticleEmitterEditorData* ParticleLayerEditorData::getParticleEmitterEditorData(
    std::vector<std::string>& path) {
    if (path.empty()) return nullptr;
    auto it = emitters.find(popFront(path));
    // If the path is now empty, the emitter returns itself.
    return it == emitters.end() ? nullptr : it->second.getParticleEmitterEditorData(path);
}

void ParticleLayerEditorData::DeleteParticleEditorDataByPath(std::vector<std::string>& path) {
    deleteByPath(emitters, path);
}

ParticleEmitterEditorData* ParticleGroupEditorData::getParticleEmitterEditorData(
    std::vector<std::string>& path) {
    // A path of only a layer name also ends in null, since the layer then gets an empty path.
    if (path.empty()) return nullptr;
    auto it = layers.find(popFront(path));
    return it == layers.end() ? nullptr : it->second.getParticleEmitterEditorData(path);
}

void ParticleGroupEditorData::DeleteParticleEditorDataByPath(std::vector<std::string>& path) {
    deleteByPath(layers, path);
}

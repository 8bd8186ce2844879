/*
 * Keeps one loaded definition per pair of resolved paths and scale, and hands later callers the
 * same shared object.
 */
#include "skeleton/SkeletonDataCache.h"

#include "engine/renderer/ResourcePath.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {

SkeletonDataCache* SkeletonDataCache::getInstance() {
    static SkeletonDataCache instance;
    return &instance;
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::get(const std::string& jsonFile,
                                                           const std::string& atlasFile,
                                                           float scale, std::string& error) {
    // Two spellings of a file share an entry when they resolve alike; the scale belongs to the key
    // because loading multiplies it into the stored lengths.
    auto key = std::make_tuple(engine::resolveResourcePath(jsonFile),
                               engine::resolveResourcePath(atlasFile), scale);
    auto found = _entries.find(key);
    if (found != _entries.end()) return found->second;
    std::shared_ptr<const SkeletonData> data =
        SkeletonJson::loadFiles(jsonFile, atlasFile, scale, error);
    if (data) _entries.emplace(std::move(key), data);
    return data;
}

}  // namespace skeleton

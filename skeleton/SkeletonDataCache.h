// Skeleton definitions shared by file: every bolt made from "spine/shandian.json" at scale 1
// uses the one SkeletonData read the first time. Files that fail to load are not remembered,
// so each failed attempt logs its reason again.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "skeleton/SkeletonData.h"

namespace skeleton {

class SkeletonDataCache {
  public:
    static SkeletonDataCache* getInstance();

    // The definition of the files at that scale, loading it on first use. Null, with `error`
    // naming the file and the fault, when either file cannot be read or is malformed.
    std::shared_ptr<const SkeletonData> get(const std::string& jsonFile,
                                            const std::string& atlasFile, float scale,
                                            std::string& error);
    // Forgets every definition (instances keep theirs alive).
    void clear() { _entries.clear(); }
    size_t size() const { return _entries.size(); }

  private:
    std::map<std::tuple<std::string, std::string, float>, std::shared_ptr<const SkeletonData>>
        _entries;
};

}  // namespace skeleton

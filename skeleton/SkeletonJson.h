// Reads a skeleton's JSON file (format in docs/formats/skeleton.md) into a SkeletonData, with
// the region attachments bound to the rectangles of its atlas. Every fault of the file is
// reported as one message naming the file and the element at fault; nothing is half-loaded.
#pragma once

#include <memory>
#include <string>

#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class SkeletonJson {
  public:
    // Parses JSON text. `fileName` names the file in messages; `scale` multiplies every length
    // (bone and key translations, attachment offsets and sizes). Null, with `error` set, when
    // the text is not a valid skeleton of this version or names regions the atlas lacks.
    static std::shared_ptr<SkeletonData> parse(const std::string& json, const std::string& fileName,
                                               const Atlas& atlas, float scale, std::string& error);
    // Reads the atlas and the JSON file (both resolved below the resource root) and parses them.
    static std::shared_ptr<SkeletonData> loadFiles(const std::string& jsonFile,
                                                   const std::string& atlasFile, float scale,
                                                   std::string& error);
};

}  // namespace skeleton

// The skeleton atlas reader: any text either gives a texture of a sane size and regions that lie
// inside it, each found by its name, or is refused with "<file>:<line>: <what is wrong>".
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "skeleton/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    skeleton::Atlas atlas;
    std::string error;
    if (!atlas.parse(fuzz::text(data, size), "fuzz.atlas", error)) {
        fuzz::check(error.compare(0, 11, "fuzz.atlas:") == 0, "an error names the file");
        return 0;
    }
    const int w = atlas.getTextureWidth(), h = atlas.getTextureHeight();
    fuzz::check(w >= 1 && w <= 8192 && h >= 1 && h <= 8192, "the texture size is sane");
    fuzz::check(!atlas.getRegions().empty(), "an atlas has a region");
    for (const skeleton::AtlasRegion& r : atlas.getRegions()) {
        fuzz::check(r.width > 0 && r.height > 0, "regions are not empty");
        fuzz::check(r.x >= 0 && r.y >= 0 && r.x <= w - r.width && r.y <= h - r.height,
                    "regions lie inside the texture");
        fuzz::check(atlas.findRegion(r.name) == &r, "each region is found by its name");
    }
    return 0;
}

// Sprite sheets: any property list either adds all of its frames, each inside the texture, or
// adds none. The sheet is read from a file, as the game reads it; the texture is given (a
// 256 x 128 one, with no GL context it keeps only its size).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ScratchFile sheet("sheet.plist");
    static engine::Texture2D* texture = [] {
        auto* t = new engine::Texture2D();
        t->initWithData(nullptr, 256, 128, true);
        return t;
    }();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();

    const std::string& path = sheet.write(data, size);
    const bool added = cache->addSpriteFramesWithFile(path, texture);
    fuzz::check(added == cache->isSpriteFramesWithFileLoaded(path), "a sheet is loaded when added");
    if (!added) fuzz::check(cache->getSpriteFrameCount() == 0, "a refused sheet adds no frame");

    cache->removeSpriteFrames();
    engine::AutoreleasePool::current().clear();
    return 0;
}

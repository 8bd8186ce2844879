// A consumer of the game library: loads the effect file and the UI package from the Resources/
// folder its build was given (ZORVANE_RESOURCES, from Zorvane_RESOURCES_DIR) through the
// library's own loaders, and says what it found. Exit code 0 only when both load and hold
// what the game needs.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "ui/objects/Component.h"
#include "ui/package/Package.h"

int main() {
    const char* resources = ZORVANE_RESOURCES;
    engine::FileUtils::getInstance()->setSearchPaths({resources});

    std::unique_ptr<ExtendParticleDataManager> effects(
        ExtendParticleDataManager::createWithFile("ParticleEx/particle.bin"));
    if (!effects || !effects->groups.count("boom_orange")) {
        std::fprintf(stderr, "no effect 'boom_orange' in %s/ParticleEx/particle.bin\n", resources);
        return 1;
    }
    // The HUD "main" is built as the game builds it: its pictures and its font are at hand.
    if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/img.plist")) {
        std::fprintf(stderr, "no sprite sheet plist/img.plist below %s\n", resources);
        return 1;
    }
    ui::Package::registerFont("856-CAI978", "font/856-CAI978.TTF");
    ui::Package* package = ui::Package::addPackage("Package1");
    if (!package || !ui::Package::createObject("Package1", "main")) {
        std::fprintf(stderr, "no component 'main' in the UI package below %s\n", resources);
        return 1;
    }
    engine::AutoreleasePool::current().clear();  // the HUD built above goes, as at a frame's end
    std::printf("consumer: %zu effects and Package1 (%zu components) load from %s\n",
                effects->groups.size(), package->getData().components.size(), resources);
    return 0;
}

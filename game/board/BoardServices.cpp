/*
 * Passes the board's outside calls on to GameSDK, AudioHelper, the particle runtime and the
 * skeleton runtime. Each hook sits in a function-local static holder that starts out empty: the
 * setter moves a function in, and the matching call tests the holder before using it. Track and
 * sound watchers run after the real call, while the effect and bolt factories replace the runtime.
 * The window query has no runtime behind it, so its answer comes from the hook alone.
 */
#include "game/board/BoardServices.h"

#include <memory>

#include "engine/base/Log.h"
#include "game/audio/AudioHelper.h"
#include "game/particle/ExtendParticleDataManager.h"
#include "game/particle/ParticleGroup.h"
#include "game/platform/GameSDK.h"
#include "skeleton/SkeletonAnimation.h"

namespace board {

namespace {

// Returns a reference, so the setter assigns to the same object the callers test. The holder is
// built on first call, so it is ready even for a setter that runs during static initialisation.
std::function<void(const std::string&, const std::string&)>& trackWatcher() {
    static std::function<void(const std::string&, const std::string&)> watcher;
    return watcher;
}

std::function<void(const std::string&)>& soundWatcher() {
    static std::function<void(const std::string&)> watcher;
    return watcher;
}

std::function<engine::Node*(ExtendParticleDataManager*, const std::string&)>& effectFactory() {
    static std::function<engine::Node*(ExtendParticleDataManager*, const std::string&)> factory;
    return factory;
}

std::function<LightningBolt()>& boltFactory() {
    static std::function<LightningBolt()> factory;
    return factory;
}

std::function<bool()>& windowQuery() {
    static std::function<bool()> query;
    return query;
}

}  // namespace

void trackEvent(const char* name, const char* params) {
    GameSDK::trackEvent(name, params);
    if (trackWatcher()) trackWatcher()(name, params);
}

void trackEvent(const char* name) {
    // The bridge's one-argument form sends these parameters.
    trackEvent(name, "default,default");
}

void setTrackEventWatcher(std::function<void(const std::string&, const std::string&)> watcher) {
    trackWatcher() = std::move(watcher);
}

void playUISound(const std::string& item) {
    AudioHelper::getInstance()->playUISound(item);
    if (soundWatcher()) soundWatcher()(item);
}

void setUISoundWatcher(std::function<void(const std::string&)> watcher) {
    soundWatcher() = std::move(watcher);
}

ExtendParticleDataManager* sharedParticleData() {
    // Loaded once; the effect nodes keep plain pointers into it, so it is never freed.
    static ExtendParticleDataManager* manager = [] {
        ExtendParticleDataManager* m =
            ExtendParticleDataManager::createWithFile("ParticleEx/particle.bin");
        if (!m) engine::log("board: no effects, ParticleEx/particle.bin could not be loaded");
        // A null result is stored like a good one, so a failed load is not tried again on later
        // calls.
        return m;
    }();
    return manager;
}

engine::Node* createEffect(const std::string& name) {
    // The manager is fetched before the factory runs, so the load is attempted even if the factory
    // ignores it.
    if (effectFactory()) return effectFactory()(sharedParticleData(), name);
    // The particle runtime: a group of the shared file, null when the file or the name is
    // missing.
    return ParticleGroup::create(sharedParticleData(), name);
}

void setEffectFactory(
    std::function<engine::Node*(ExtendParticleDataManager*, const std::string&)> factory) {
    effectFactory() = std::move(factory);
}

LightningBolt createLightningBolt() {
    if (boltFactory()) return boltFactory()();
    LightningBolt bolt;
    auto* animation = skeleton::SkeletonAnimation::createWithJsonFile("spine/shandian.json",
                                                                      "spine/shandian.atlas", 1.0f);
    if (!animation) return bolt;  // the file is logged; the hammer goes on without a bolt
    animation->setAnimation(0, "shandian", true);
    // Applies the pose at time 0 before the bounds are read, since the height is taken from the
    // posed skeleton.
    animation->update(0);
    bolt.node = animation;
    bolt.height = animation->getSkeletonBounds().size.height;
    return bolt;
}

void setLightningBoltFactory(std::function<LightningBolt()> factory) {
    boltFactory() = std::move(factory);
}

bool isWindowOpen() {
    // Without a query the window counts as closed; calling an empty std::function would throw.
    return windowQuery() ? windowQuery()() : false;
}

void setWindowQuery(std::function<bool()> query) {
    windowQuery() = std::move(query);
}

}  // namespace board

// The board's doors to what lies outside it: analytics, UI sounds, effect groups of the shared
// effect file and lightning bolts. Effects and bolts come from the game's own runtimes unless a
// test puts a factory in their place; analytics and sounds may be watched.
// Analytics go to GameSDK and sounds to AudioHelper directly; their watchers only listen.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

class ExtendParticleDataManager;

// A lightning bolt: a node drawn from its origin along +y, and the height of its bounding box
// after its animation was advanced by 0 (the length that a vertical scale of 1 gives).
struct LightningBolt {
    engine::Node* node = nullptr;  // autoreleased; null when the animation is missing
    float height = 0;
};

namespace board {

// Reports an analytics event through the platform bridge (and to the watcher, if any).
void trackEvent(const char* name, const char* params);
void trackEvent(const char* name);
void setTrackEventWatcher(std::function<void(const std::string&, const std::string&)> watcher);

// Plays a sound item of the UI package ("ui://Package1/...") through AudioHelper (and tells
// the watcher, if any).
void playUISound(const std::string& item);
void setUISoundWatcher(std::function<void(const std::string&)> watcher);

// The manager of "ParticleEx/particle.bin", loaded once on first use and kept for the life of
// the process, so every effect node made from it outlives nothing it points into. Null (the
// failure logged once) when the file cannot be read.
ExtendParticleDataManager* sharedParticleData();

// An effect group of the shared effect file by name (autoreleased), or null when there is no
// such effect. By default a ParticleGroup of the particle runtime; a factory set here (tests)
// takes its place and gets the shared manager (null when the file could not be loaded) and the
// name. Setting an empty factory brings the particle runtime back.
engine::Node* createEffect(const std::string& name);
void setEffectFactory(
    std::function<engine::Node*(ExtendParticleDataManager*, const std::string&)> factory);

// A fresh bolt of "spine/shandian.json" (atlas "spine/shandian.atlas", scale 1) playing
// "shandian" on track 0 in a loop, posed at time 0; no node when the files cannot be loaded.
// A factory set here replaces the skeleton runtime (tests use a plain node).
LightningBolt createLightningBolt();
void setLightningBoltFactory(std::function<LightningBolt()> factory);

// Whether the UI toolkit shows a window; touches on the board are refused while it does.
bool isWindowOpen();
void setWindowQuery(std::function<bool()> query);

}  // namespace board

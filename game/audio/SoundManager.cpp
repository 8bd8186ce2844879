#include "game/audio/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/director/Director.h"
#include "game/particle/InputStream.h"

namespace {
engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}
}  // namespace

SoundManager::SoundManager() : SoundFacade(0.3f, 0.3f) {
    // The counter starts afresh every frame from the first use on.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(
        this, 0, false, [this](float dt) { update(dt); });
}

SoundManager::~SoundManager() {
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void SoundManager::initWithFile(const std::string& path) {
    InputStream stream(path);
    if (!stream.valid()) {
        engine::log("%s: editor sound list is missing or empty; list left as it was", path.c_str());
        return;
    }
    int count = stream.ReadJInt16();
    if (stream.hasFailed()) {
        engine::log("%s: editor sound list too short to hold its count; list left as it was",
                    path.c_str());
        return;
    }
    // A negative count is outside the format: the file is damaged.
    if (count < 0) {
        engine::log("%s: editor sound list has a negative count (%d); list left as it was",
                    path.c_str(), count);
        return;
    }
    // Every name holds at least its 2-byte length: a count the rest cannot hold is refused
    // before 32767 names are made for a 2-byte file.
    if (!stream.canHold(count, 2)) {
        engine::log("%s: editor sound list ends inside its %d names; list left as it was",
                    path.c_str(), count);
        return;
    }
    // Read into a fresh list so that a file cut short cannot leave half of one behind.
    std::vector<std::string> sounds(static_cast<size_t>(count));
    for (std::string& sound : sounds) sound = "sounds/" + stream.ReadStringUTF8();
    if (stream.hasFailed()) {
        engine::log("%s: editor sound list ends inside its %d names; list left as it was",
                    path.c_str(), count);
        return;
    }
    editorSounds = std::move(sounds);
}

void SoundManager::playSound(int index, bool loop) {
    if (index < 0 || static_cast<size_t>(index) >= editorSounds.size()) return;
    playSound(editorSounds[static_cast<size_t>(index)], loop, 1.0f, nullptr);
}

int SoundManager::playSound(const std::string& path, bool loop, float volume,
                            const AudioOptions* profile) {
    if (!soundCanPlay || path.empty()) return engine::AudioEngine::INVALID_AUDIO_ID;
    const int id = audio()->play2d(path, loop, soundVolume * volume, profile);
    if (loop) loopSounds[path] = id;
    return id;
}

void SoundManager::playResolvedSound(const std::string& path) {
    playSound(path, false, 1.0f, nullptr);
}

void SoundManager::playResolvedMusic(const std::string& path) {
    playMusic(path, true, 1.0f, nullptr);
}

void SoundManager::playMusic(const std::string& path, bool loop, float volume,
                             const AudioOptions* profile) {
    playMusicTrack(path, loop, volume, profile, true);
}

void SoundManager::preloadAllEditorSound() {
    for (const std::string& sound : editorSounds)
        if (!sound.empty()) audio()->preload(sound);
}

void SoundManager::unloadAllEffectFromEditor() {
    audio()->stopAll();
    for (const std::string& sound : editorSounds)
        if (!sound.empty()) audio()->uncache(sound);
}

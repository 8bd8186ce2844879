/*
 * Adds effect playback and the effects switch to the shared facade, which resolves UI-package URLs
 * and calls back into playResolvedSound and playResolvedMusic here. One-shot effects are handed to
 * the audio engine and forgotten. Loops are entered in loopSounds, which setSoundCanPlay walks to
 * silence or wake them.
 */
#include "game/audio/AudioHelper.h"

#include "engine/audio/AudioEngine.h"

namespace {
engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}
}  // namespace

AudioHelper* AudioHelper::getInstance() {
    static AudioHelper* instance = new AudioHelper();
    return instance;
}

AudioHelper::AudioHelper() : SoundFacade(1.0f, 1.0f) {}

void AudioHelper::playResolvedSound(const std::string& path) {
    playSound(path, false, 1.0f, nullptr);
}

void AudioHelper::playResolvedMusic(const std::string& path) {
    // Forced, so naming the track that is already current starts it again.
    playMusic(path, true, 1.0f, nullptr, true);
}

int AudioHelper::playSound(const std::string& path, bool loop, float volume,
                           const AudioOptions* profile) {
    if (!soundCanPlay && !loop) return engine::AudioEngine::INVALID_AUDIO_ID;
    if (path.empty()) return engine::AudioEngine::INVALID_AUDIO_ID;
    if (loop) {
        auto earlier = loopSounds.find(path);
        // The map holds one id per path, so the earlier loop is stopped before its id is
        // overwritten; otherwise the effects switch could no longer reach it.
        if (earlier != loopSounds.end()) audio()->stop(earlier->second);
    }
    int id = audio()->play2d(path, loop, soundVolume * volume, profile);
    if (!loop) return id;
    // A loop started while effects are off waits, silent and paused, for them to come on.
    if (!soundCanPlay) {
        audio()->setVolume(id, 0.0f);
        audio()->pause(id);
    }
    loopSounds[path] = id;
    return id;
}

void AudioHelper::playMusic(const std::string& path, bool loop, float volume,
                            const AudioOptions* profile, bool force) {
    playMusicTrack(path, loop, volume, profile, force);
}

void AudioHelper::setSoundCanPlay(bool on) {
    // An unchanged switch leaves the volumes of running loops alone.
    if (on == soundCanPlay) return;
    soundCanPlay = on;
    for (const auto& [path, id] : loopSounds) {
        if (on) {
            audio()->setVolume(id, soundVolume);
            audio()->resume(id);
        } else {
            audio()->setVolume(id, 0.0f);
            audio()->pause(id);
        }
    }
}

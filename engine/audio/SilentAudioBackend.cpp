/*
 * Simulates playback with a table of play lengths by path and a table of running voices, whose
 * time moves only in advance(). A one-shot that reaches its length leaves the voice table and
 * waits in _finished until takeFinished() collects it. Calls on a voice that is no longer in the
 * table do nothing.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

#include "engine/audio/SoundFileInfo.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

bool SilentAudioBackend::load(const std::string& fullPath) {
    if (_durations.count(fullPath)) return true;
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    if (bytes.empty()) {
        log("SilentAudioBackend: cannot load '%s': missing, unreadable or empty", fullPath.c_str());
        return false;
    }
    SoundFileInfo info = probeSoundFile(bytes.data(), bytes.size());
    if (info.format == SoundFormat::Unknown) {
        log("SilentAudioBackend: cannot load '%s': not a WAV or Ogg Vorbis file", fullPath.c_str());
        return false;
    }
    // A negative duration means the header gave no length, so the default of 1 second is used. A
    // length of 0 is kept as it is.
    _durations[fullPath] = info.duration >= 0.0 ? info.duration : kDefaultDuration;
    return true;
}

void SilentAudioBackend::unload(const std::string& fullPath) {
    _durations.erase(fullPath);
}

double SilentAudioBackend::duration(const std::string& fullPath) const {
    auto found = _durations.find(fullPath);
    return found == _durations.end() ? -1.0 : found->second;
}

int SilentAudioBackend::start(const std::string& fullPath, bool loop, float volume) {
    auto found = _durations.find(fullPath);
    if (found == _durations.end()) {
        log("SilentAudioBackend: '%s' is not loaded", fullPath.c_str());
        return -1;
    }
    int voice = _nextVoice++;
    if (_nextVoice < 0) _nextVoice = 0;
    // The voice gets its own copy of the length, so unloading the file does not disturb voices
    // already running.
    _voices[voice] = Voice{found->second, 0.0, loop, false, volume};
    return voice;
}

void SilentAudioBackend::stop(int voice) {
    _voices.erase(voice);
}

void SilentAudioBackend::pause(int voice) {
    auto found = _voices.find(voice);
    if (found != _voices.end()) found->second.paused = true;
}

void SilentAudioBackend::resume(int voice) {
    auto found = _voices.find(voice);
    if (found != _voices.end()) found->second.paused = false;
}

void SilentAudioBackend::setVolume(int voice, float volume) {
    auto found = _voices.find(voice);
    if (found != _voices.end()) found->second.volume = volume;
}

void SilentAudioBackend::setLoop(int voice, bool loop) {
    auto found = _voices.find(voice);
    if (found != _voices.end()) found->second.loop = loop;
}

void SilentAudioBackend::advance(double dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0)) return;
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& voice = it->second;
        if (voice.paused) {
            ++it;
            continue;
        }
        voice.elapsed += dt;
        // Reaching the length exactly counts as the end.
        if (voice.elapsed < voice.duration) {
            ++it;
        } else if (voice.loop) {
            // An empty sound loops on the spot rather than spinning here.
            voice.elapsed = voice.duration > 0.0 ? std::fmod(voice.elapsed, voice.duration) : 0.0;
            ++it;
        } else {
            _finished.push_back(it->first);
            // erase() returns the next voice, which keeps the walk valid. Voices ending in the
            // same step are queued in ascending handle order, as the map is sorted.
            it = _voices.erase(it);
        }
    }
}

// Hands over the queue and leaves it empty, so each end is reported once.
std::vector<int> SilentAudioBackend::takeFinished() {
    std::vector<int> finished;
    finished.swap(_finished);
    return finished;
}

double SilentAudioBackend::position(int voice) const {
    auto found = _voices.find(voice);
    return found == _voices.end() ? -1.0 : found->second.elapsed;
}

float SilentAudioBackend::volume(int voice) const {
    auto found = _voices.find(voice);
    return found == _voices.end() ? -1.0f : found->second.volume;
}

}  // namespace engine

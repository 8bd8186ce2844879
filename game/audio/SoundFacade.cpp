/*
 * Holds the state and calls both sound facades build on, sending playback to the shared audio
 * engine. A UI sound goes from URL through urlResolver to a file path, then to the derived class's
 * playResolvedSound or playResolvedMusic. Music lives in one id, musicAudioId, which
 * playMusicTrack replaces and the pause, volume and switch calls act on.
 */
#include "game/audio/SoundFacade.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "ui/package/Package.h"

namespace {
engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}
}  // namespace

SoundFacade::SoundFacade(float initialMusicVolume, float initialSoundVolume)
    : musicVolume(initialMusicVolume), soundVolume(initialSoundVolume) {}

std::string SoundFacade::packageSoundFile(const std::string& url) {
    const ui::PackageItem* item = ui::Package::getItemByURL(url);
    if (!item) {
        engine::log("sound: \"%s\" names no item of a loaded UI package", url.c_str());
        return std::string();
    }
    if (item->kind != ui::ItemKind::Sound) {
        engine::log("sound: \"%s\" is not a sound item", url.c_str());
        return std::string();
    }
    return item->file;
}

void SoundFacade::playUISound(std::string url) {
    // Calling an empty std::function would throw, so an unset resolver yields an empty path and
    // nothing plays.
    std::string path = urlResolver ? urlResolver(url) : std::string();
    if (!path.empty()) playResolvedSound(path);
}

void SoundFacade::playUIMusic(std::string url) {
    std::string path = urlResolver ? urlResolver(url) : std::string();
    if (!path.empty()) playResolvedMusic(path);
}

void SoundFacade::setLoopSoundStop(const std::string& path) {
    auto found = loopSounds.find(path);
    if (found != loopSounds.end()) audio()->stop(found->second);
}

void SoundFacade::preloadSound(const std::string& path) {
    if (!path.empty()) audio()->preload(path);
}

void SoundFacade::preloadMusic(const std::string& path) {
    if (!path.empty()) audio()->preload(path);
}

void SoundFacade::unloadEffect(const std::string& path) {
    if (!path.empty()) audio()->uncache(path);
}

void SoundFacade::setSoundStop(int id) {
    audio()->stop(id);
}

void SoundFacade::setAllSoundStop() {
    audio()->stopAll();
}

void SoundFacade::setMusicStop() {
    audio()->stop(musicAudioId);
}

void SoundFacade::setMusicPause() {
    if (!musicCanPlay) return;
    audio()->setVolume(musicAudioId, 0.0f);
    audio()->pause(musicAudioId);
}

void SoundFacade::setMusicResume() {
    // With the switch off the request is dropped, so a resume cannot undo setMusicCanPlay(false).
    if (!musicCanPlay) return;
    audio()->setVolume(musicAudioId, musicVolume);
    audio()->resume(musicAudioId);
}

void SoundFacade::setMusicCanPlay(bool on) {
    if (on == musicCanPlay) return;
    musicCanPlay = on;
    if (on) {
        audio()->setVolume(musicAudioId, musicVolume);
        audio()->resume(musicAudioId);
    } else {
        audio()->setVolume(musicAudioId, 0.0f);
        audio()->pause(musicAudioId);
    }
}

void SoundFacade::setSoundVolume(float v) {
    // A value given while effects are off is discarded, not saved for when they come back on.
    if (soundCanPlay) soundVolume = v;
}

void SoundFacade::setMusicVolume(float v) {
    if (!musicCanPlay) return;
    musicVolume = v;
    audio()->setVolume(musicAudioId, v);
}

void SoundFacade::pauseAll() {
    audio()->pauseAll();
}

void SoundFacade::resumeAll() {
    audio()->resumeAll();
}

bool SoundFacade::isConformToAudioCountPerFrame(const std::string& path) {
    // A path not yet seen this frame is inserted with count 0. With maxPerFrame at 5, calls one to
    // five raise the count to 5 and the sixth returns false.
    int& count = frameCounts[path];
    if (count >= maxPerFrame) return false;
    ++count;
    return true;
}

void SoundFacade::update(float /*dt*/) {
    frameCounts.clear();
}

void SoundFacade::playMusicTrack(const std::string& path, bool loop, float volume,
                                 const AudioOptions* profile, bool force) {
    if (path.empty()) return;
    if (!force && path == musicPath) return;
    musicPath = path;
    // Stopped before musicAudioId is overwritten, since that id is the facade's one handle on the
    // old track.
    audio()->stop(musicAudioId);
    // With music off the track still starts, at volume 0, so there is an instance for
    // setMusicCanPlay(true) to raise to musicVolume.
    float startVolume = musicCanPlay ? musicVolume * volume : 0.0f;
    musicAudioId = audio()->play2d(path, loop, startVolume, profile);
}

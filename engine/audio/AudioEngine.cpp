/*
 * Runs sounds as numbered instances on top of a back end that only knows voice handles. A play
 * resolves the name to a full path, applies the optional limits, loads the file if needed and
 * starts a voice; the instance table and the voice-to-id map are then filled together. Queries and
 * controls first pull finished voices out of the back end, so an ended sound is already gone when
 * its id is looked up. Its finish callback is queued at that moment and fires only from the next
 * update, which also moves the clock behind the start delay limit.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#if ZV_HAS_DESKTOP
#include "engine/audio/SdlAudioBackend.h"
#endif
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// The file of a sound name. A build may pack its sounds compressed: a name's ".wav" that is
// not there is looked for as ".ogg" (the browser build ships Ogg Vorbis under the same names).
std::string soundFile(const std::string& path) {
    // With "step.wav" absent and "step.ogg" present, the second lookup supplies the path. When
    // neither exists the first result is returned, empty or not, and a non-empty one is left for
    // the back end's load to refuse.
    FileUtils* files = FileUtils::getInstance();
    std::string found = files->fullPathForFilename(path);
    const std::string wav = ".wav";
    if ((found.empty() || !files->isFileExist(found)) && path.size() > wav.size() &&
        path.compare(path.size() - wav.size(), wav.size(), wav) == 0) {
        std::string ogg =
            files->fullPathForFilename(path.substr(0, path.size() - wav.size()) + ".ogg");
        if (!ogg.empty() && files->isFileExist(ogg)) return ogg;
    }
    return found;
}

// Pointers from getInstance dangle once end or useBackend has reset this.
std::unique_ptr<AudioEngine> g_engine;

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_engine) g_engine = std::make_unique<AudioEngine>(defaultBackend());
    return g_engine.get();
}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    g_engine.reset();  // the old back end closes its device before the new one opens
    g_engine = std::make_unique<AudioEngine>(std::move(backend));
}

void AudioEngine::end() {
    g_engine.reset();
}

std::unique_ptr<AudioBackend> AudioEngine::defaultBackend() {
    const char* choice = std::getenv("ZORVANE_AUDIO");
    // Only the exact value "silent" forces the silent back end; any other value falls through to
    // the device.
    if (choice && std::strcmp(choice, "silent") == 0) return std::make_unique<SilentAudioBackend>();
#if ZV_HAS_DESKTOP
    if (auto sdl = SdlAudioBackend::create()) return sdl;
#endif
    // A phone build has no sound back end of its own yet (docs/android.md).
    log("AudioEngine: no sound device, sounds keep their timing but make no noise");
    return std::make_unique<SilentAudioBackend>();
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {}

AudioEngine::~AudioEngine() {
    // Voices stop before their files are unloaded, as the back end requires. Callbacks still
    // queued are dropped with the engine.
    stopAll();
    for (const auto& entry : _loaded) _backend->unload(entry.first);
}

// The pointer stays valid until that instance is erased, so it must not be kept across another
// call that collects finished voices.
AudioEngine::Instance* AudioEngine::find(int id) {
    collectFinished();
    auto found = _instances.find(id);
    return found == _instances.end() ? nullptr : &found->second;
}

bool AudioEngine::ensureLoaded(const std::string& fullPath) {
    if (_loaded.count(fullPath)) return true;
    // A failed load is not remembered, so the next play or preload of the file tries again.
    if (!_backend->load(fullPath)) return false;
    _loaded[fullPath] = _backend->duration(fullPath);
    return true;
}

int AudioEngine::play2d(const std::string& path, bool loop, float volume,
                        const AudioOptions* options) {
    collectFinished();
    std::string fullPath = soundFile(path);
    if (fullPath.empty()) {
        // Once per name (and for a bounded number of names), so that a sound asked for every
        // frame costs no line every frame.
        constexpr size_t kMissingNamesLogged = 64;
        // The size test comes first, so the set stops growing at 64 names and a 65th missing name
        // fails without a line.
        if (_missingLogged.size() < kMissingNamesLogged && _missingLogged.insert(path).second)
            log("AudioEngine: cannot play '%s': no such file in the search paths", path.c_str());
        return INVALID_AUDIO_ID;
    }
    if (options && options->maxInstances > 0) {
        // Paused instances count too: with maxInstances 2, one playing and one paused instance
        // hold back a third.
        auto playing = std::count_if(_instances.begin(), _instances.end(), [&](const auto& entry) {
            return entry.second.fullPath == fullPath;
        });
        if (playing >= options->maxInstances) return INVALID_AUDIO_ID;
    }
    // The clock moves only in update, so two starts within one frame are 0 seconds apart and any
    // positive minDelay refuses the second. With minDelay 0.5 and a last start at 2.0, a play at
    // 2.25 is refused and one at 2.5 goes through.
    auto last = _lastStart.find(fullPath);
    if (options && options->minDelay > 0.0 && last != _lastStart.end() &&
        _clock - last->second < options->minDelay)
        return INVALID_AUDIO_ID;
    if (!ensureLoaded(fullPath)) return INVALID_AUDIO_ID;

    volume = std::clamp(volume, 0.0f, 1.0f);
    int voice = _backend->start(fullPath, loop, volume);
    if (voice < 0) return INVALID_AUDIO_ID;

    // An id is spent and the start time recorded only once a voice runs, so a refused play does
    // not push back the next allowed start.
    int id = _nextId;
    _nextId = _nextId == INT_MAX ? 1 : _nextId + 1;
    Instance& instance = _instances[id];
    instance.path = path;
    instance.fullPath = fullPath;
    instance.voice = voice;
    instance.loop = loop;
    instance.volume = volume;
    _idOfVoice[voice] = id;
    _lastStart[fullPath] = _clock;
    return id;
}

void AudioEngine::stop(int id) {
    Instance* instance = find(id);
    if (!instance) return;
    // The back end is told first, because erasing the instance invalidates the pointer that holds
    // the voice.
    _backend->stop(instance->voice);
    _idOfVoice.erase(instance->voice);
    _instances.erase(id);
}

void AudioEngine::pause(int id) {
    Instance* instance = find(id);
    if (!instance || instance->state != AudioState::PLAYING) return;
    _backend->pause(instance->voice);
    instance->state = AudioState::PAUSED;
}

void AudioEngine::resume(int id) {
    Instance* instance = find(id);
    if (!instance || instance->state != AudioState::PAUSED) return;
    _backend->resume(instance->voice);
    instance->state = AudioState::PLAYING;
}

void AudioEngine::setVolume(int id, float volume) {
    Instance* instance = find(id);
    if (!instance) return;
    instance->volume = std::clamp(volume, 0.0f, 1.0f);
    _backend->setVolume(instance->voice, instance->volume);
}

void AudioEngine::setLoop(int id, bool loop) {
    Instance* instance = find(id);
    if (!instance || instance->loop == loop) return;
    instance->loop = loop;
    _backend->setLoop(instance->voice, loop);
}

float AudioEngine::getVolume(int id) {
    Instance* instance = find(id);
    return instance ? instance->volume : 0.0f;
}

bool AudioEngine::isLoop(int id) {
    Instance* instance = find(id);
    return instance && instance->loop;
}

AudioState AudioEngine::getState(int id) {
    Instance* instance = find(id);
    return instance ? instance->state : AudioState::ERROR;
}

double AudioEngine::getDuration(int id) {
    Instance* instance = find(id);
    if (!instance) return TIME_UNKNOWN;
    // The length was stored at load time, and uncaching stops a file's instances before dropping
    // its entry.
    auto found = _loaded.find(instance->fullPath);
    return found == _loaded.end() ? TIME_UNKNOWN : found->second;
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    // An instance that has already ended is collected by the lookup, so a callback set too late is
    // ignored.
    Instance* instance = find(id);
    if (instance) instance->onFinish = std::move(callback);
}

void AudioEngine::stopAll() {
    // Sounds that ended before this call are moved to the queue first and keep their finish
    // callbacks; the ones stopped below lose theirs.
    collectFinished();
    for (auto& entry : _instances) _backend->stop(entry.second.voice);
    _instances.clear();
    _idOfVoice.clear();
}

void AudioEngine::pauseAll() {
    collectFinished();
    for (auto& entry : _instances)
        if (entry.second.state == AudioState::PLAYING) {
            _backend->pause(entry.second.voice);
            entry.second.state = AudioState::PAUSED;
        }
}

// Also resumes instances paused one by one through pause, since the state does not record who
// paused them.
void AudioEngine::resumeAll() {
    collectFinished();
    for (auto& entry : _instances)
        if (entry.second.state == AudioState::PAUSED) {
            _backend->resume(entry.second.voice);
            entry.second.state = AudioState::PLAYING;
        }
}

std::vector<int> AudioEngine::playingIds() {
    collectFinished();
    std::vector<int> ids;
    for (auto& entry : _instances)
        if (entry.second.state == AudioState::PLAYING) ids.push_back(entry.first);
    return ids;
}

bool AudioEngine::preload(const std::string& path, const std::function<void(bool)>& done) {
    std::string fullPath = soundFile(path);
    bool ok = !fullPath.empty() && ensureLoaded(fullPath);
    if (fullPath.empty())
        log("AudioEngine: cannot preload '%s': no such file in the search paths", path.c_str());
    // Runs before preload returns, on failure as well.
    if (done) done(ok);
    return ok;
}

void AudioEngine::stopInstancesOf(const std::string& fullPath) {
    collectFinished();
    for (auto it = _instances.begin(); it != _instances.end();) {
        if (it->second.fullPath != fullPath) {
            ++it;
            continue;
        }
        _backend->stop(it->second.voice);
        _idOfVoice.erase(it->second.voice);
        it = _instances.erase(it);
    }
}

void AudioEngine::uncache(const std::string& path) {
    std::string fullPath = soundFile(path);
    // The file may have gone since it was loaded; then the name it was loaded under still counts.
    if (fullPath.empty() || !_loaded.count(fullPath)) {
        // Matches on the name given to play2d; if several instances share it, the one with the
        // highest id decides the path.
        for (const auto& entry : _instances)
            if (entry.second.path == path) fullPath = entry.second.fullPath;
    }
    if (fullPath.empty()) return;
    stopInstancesOf(fullPath);
    // The back end hears of the unload only if the file was in the cache.
    if (_loaded.erase(fullPath)) _backend->unload(fullPath);
    // Forgetting the last start lets the next play through whatever its minDelay.
    _lastStart.erase(fullPath);
}

void AudioEngine::uncacheAll() {
    stopAll();
    for (const auto& entry : _loaded) _backend->unload(entry.first);
    _loaded.clear();
    _lastStart.clear();
}

void AudioEngine::collectFinished() {
    // Reported handles are free for reuse, so each mapping is removed here before a new start can
    // receive the same handle.
    for (int voice : _backend->takeFinished()) {
        auto id = _idOfVoice.find(voice);
        if (id == _idOfVoice.end()) continue;
        auto instance = _instances.find(id->second);
        if (instance != _instances.end()) {
            // The path is copied and the callback moved out because the instance is erased right
            // after.
            _finished.push_back(
                {id->second, instance->second.path, std::move(instance->second.onFinish)});
            _instances.erase(instance);
        }
        _idOfVoice.erase(id);
    }
}

void AudioEngine::update(double dt) {
    if (dt > 0.0) _clock += dt;
    // Advancing before collecting lets a sound that ends within this dt fire its callback in the
    // same update.
    _backend->advance(dt);
    collectFinished();
    // A callback may play, stop or finish other sounds; those wait for the next update.
    std::vector<Finished> finished;
    // The swap empties the queue, so a callback that makes the engine collect again appends to
    // _finished and not to the list being walked.
    finished.swap(_finished);
    for (auto& entry : finished)
        if (entry.onFinish) entry.onFinish(entry.id, entry.path);
}

size_t AudioEngine::getPlayingAudioCount() {
    collectFinished();
    return _instances.size();
}

}  // namespace engine

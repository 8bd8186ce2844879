// The engine's audio engine: plays sound files by path, one integer id per playing instance, with
// pause, resume, volume, loop and a finish callback per id, and a cache of loaded files.
// The sound itself comes from a back end: SDL2_mixer when a sound device opens, else a silent one
// that keeps the same states and play lengths (ZORVANE_AUDIO=silent forces it).
//
// Game thread only. The host calls update(dt) once per frame: it moves the silent back end's
// clock and fires the finish callbacks of the instances that ended.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioState {
    ERROR = -1,    // no such instance: never started, stopped, or finished
    INITIALIZING,  // not reported: files load before play2d returns
    PLAYING,
    PAUSED,
};

// Optional per-play limits for play2d.
struct AudioOptions {
    int maxInstances = 0;   // instances of the same file playing at once; 0 = no limit
    double minDelay = 0.0;  // seconds of update() time between two starts of the same file
};

class AudioEngine {
  public:
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr double TIME_UNKNOWN = -1.0;
    using FinishCallback = std::function<void(int id, const std::string& path)>;

    // The process-wide engine, made on first use with defaultBackend().
    static AudioEngine* getInstance();
    // Replaces the process-wide engine with one on `backend` (tests, hosts that choose).
    static void useBackend(std::unique_ptr<AudioBackend> backend);
    // Stops everything and closes the process-wide engine; getInstance() makes a new one.
    static void end();
    // "silent" when ZORVANE_AUDIO=silent or no sound device opens, else SDL2_mixer.
    static std::unique_ptr<AudioBackend> defaultBackend();

    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Starts `path` (through the search paths) and returns its id, or INVALID_AUDIO_ID (logged)
    // when the file is missing or cannot be played, or `options` holds it back. Ids start at 1
    // and are not reused while the process runs.
    int play2d(const std::string& path, bool loop = false, float volume = 1.0f,
               const AudioOptions* options = nullptr);

    // Each of these ignores an id that is not playing or paused. A stopped instance never calls
    // its finish callback.
    void stop(int id);
    void pause(int id);
    void resume(int id);
    void setVolume(int id, float volume);  // clamped to [0, 1]
    void setLoop(int id, bool loop);
    float getVolume(int id);  // 0 for an unknown id
    bool isLoop(int id);      // false for an unknown id
    AudioState getState(int id);
    double getDuration(int id);  // seconds of one pass, TIME_UNKNOWN for an unknown id
    // Called from update() once the instance has played to its end (never for a looping one).
    void setFinishCallback(int id, FinishCallback callback);

    void stopAll();
    void pauseAll();   // pauses every playing instance
    void resumeAll();  // resumes every paused instance
    // The ids of the instances playing now (not paused), in id order.
    std::vector<int> playingIds();

    // Loads the file ahead of play; `done` (optional) hears whether it worked, before return.
    bool preload(const std::string& path, const std::function<void(bool)>& done = nullptr);
    // Stops the instances of the file and drops it from the cache.
    void uncache(const std::string& path);
    void uncacheAll();

    void update(double dt);

    size_t getPlayingAudioCount();  // instances playing or paused
    const char* backendName() const { return _backend->name(); }
    AudioBackend& backend() { return *_backend; }

  private:
    struct Instance {
        std::string path;  // as given to play2d
        std::string fullPath;
        int voice = -1;
        bool loop = false;
        float volume = 1.0f;
        AudioState state = AudioState::PLAYING;
        FinishCallback onFinish;
    };
    struct Finished {
        int id;
        std::string path;
        FinishCallback onFinish;
    };

    Instance* find(int id);
    bool ensureLoaded(const std::string& fullPath);
    void collectFinished();
    void stopInstancesOf(const std::string& fullPath);

    std::unique_ptr<AudioBackend> _backend;
    std::map<int, Instance> _instances;
    std::unordered_map<int, int> _idOfVoice;
    std::unordered_map<std::string, double> _loaded;     // full path -> seconds of one pass
    std::unordered_map<std::string, double> _lastStart;  // full path -> clock at its last start
    // Sounds found missing, each logged once: an effect may ask for one every frame.
    std::unordered_set<std::string> _missingLogged;
    std::vector<Finished> _finished;
    double _clock = 0.0;
    int _nextId = 1;
};

}  // namespace engine

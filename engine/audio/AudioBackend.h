// The device side of the audio engine: loads sounds by full path and plays voices of them.
// AudioEngine keeps the ids, states and callbacks; a back end only knows its voice handles.
// Game thread only; a back end with its own mixing thread hides that thread behind takeFinished.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;

    // Decodes (or checks) the file and keeps it ready to play. False, with a logged line naming
    // the file and the problem, when the file is missing, unreadable or not a sound it can play.
    virtual bool load(const std::string& fullPath) = 0;
    // Forgets a loaded file. The caller has stopped its voices first.
    virtual void unload(const std::string& fullPath) = 0;
    // Seconds of one pass of a loaded file.
    virtual double duration(const std::string& fullPath) const = 0;

    // Starts a voice of a loaded file; a handle >= 0, or -1 (logged) when none could start.
    virtual int start(const std::string& fullPath, bool loop, float volume) = 0;
    // A stopped voice is free at once and is never reported by takeFinished.
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    // Takes effect for the pass in progress: a looping voice set to play once ends with it.
    virtual void setLoop(int voice, bool loop) = 0;

    // Moves a back end without a clock of its own forward by dt seconds.
    virtual void advance(double dt) {}
    // Voices that played to their end since the last call. Their handles are free again.
    virtual std::vector<int> takeFinished() = 0;
};

}  // namespace engine

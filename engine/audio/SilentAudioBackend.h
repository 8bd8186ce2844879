// An audio back end that plays nothing yet keeps every voice's state as a device would: each file
// gets its play length from its WAV or Ogg header, and voices finish when advance() has moved
// them past it. For tests and for machines without a sound device.
#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
  public:
    // The length given to a file whose header does not say how long it plays.
    static constexpr double kDefaultDuration = 1.0;

    const char* name() const override { return "silent"; }
    bool load(const std::string& fullPath) override;
    void unload(const std::string& fullPath) override;
    double duration(const std::string& fullPath) const override;
    int start(const std::string& fullPath, bool loop, float volume) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    void setLoop(int voice, bool loop) override;
    void advance(double dt) override;
    std::vector<int> takeFinished() override;

    // Seconds into the current pass of a playing voice; negative for an unknown voice.
    double position(int voice) const;
    float volume(int voice) const;

  private:
    struct Voice {
        double duration = 0.0;
        double elapsed = 0.0;
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
    };
    std::unordered_map<std::string, double> _durations;
    std::map<int, Voice> _voices;
    std::vector<int> _finished;
    int _nextVoice = 0;
};

}  // namespace engine

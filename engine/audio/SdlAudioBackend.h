// The audio back end of the window host: SDL2_mixer, one decoded Mix_Chunk per file (WAV and
// Ogg Vorbis; music too, so several instances of a track can overlap) and one mixer channel per
// playing voice. The voice handle is the channel number.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
  public:
    // Opens the default sound device; null (with the reason logged) when there is none.
    // Only one can be open at a time: SDL_mixer is process-wide.
    static std::unique_ptr<SdlAudioBackend> create();
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    bool load(const std::string& fullPath) override;
    void unload(const std::string& fullPath) override;
    double duration(const std::string& fullPath) const override;
    int start(const std::string& fullPath, bool loop, float volume) override;
    void stop(int voice) override;
    void pause(int voice) override;
    void resume(int voice) override;
    void setVolume(int voice, float volume) override;
    void setLoop(int voice, bool loop) override;
    std::vector<int> takeFinished() override;

  private:
    SdlAudioBackend(int frequency, uint16_t format, int channels);

    struct Channel {
        bool owned = false;
        Mix_Chunk* chunk = nullptr;
        bool loop = false;            // what the caller wants now
        bool startedLooping = false;  // what the mixer was told at start
        uint64_t startTicks = 0;
        uint64_t pausedTicks = 0;  // total time spent paused
        uint64_t pausedSince = 0;  // 0 while playing
    };
    int freeChannel();
    uint64_t playedMs(const Channel& channel) const;
    uint32_t chunkMs(const Mix_Chunk* chunk) const;

    int _bytesPerSecond;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::vector<Channel> _channels;
};

}  // namespace engine

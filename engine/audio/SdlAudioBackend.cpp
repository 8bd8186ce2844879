/*
 * Plays each voice on its own SDL_mixer channel and keeps a parallel record of that channel in
 * _channels, indexed by the voice number. Sounds are decoded once by load() into _chunks, and
 * start() only points a free channel at one of them. When a channel ends, the mixer's callback
 * merely queues its number; takeFinished() later turns the queue into finished voices or restarts
 * those that should loop. An owned record marks a channel as taken until stop() or takeFinished()
 * clears it, so a channel that has ended is not reused before its end has been handled.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Channels that ended, filled by SDL_mixer from its mixing thread (or from inside
// Mix_HaltChannel). Never hold this lock while calling into SDL_mixer: the mixer holds its own
// lock when it calls us.
std::mutex g_finishedMutex;
std::vector<int> g_finishedChannels;

void SDLCALL onChannelFinished(int channel) {
    std::lock_guard<std::mutex> lock(g_finishedMutex);
    g_finishedChannels.push_back(channel);
}

// Drops every queued end of this channel, so that the next voice to use the same number is not
// taken for finished.
void forgetFinished(int channel) {
    std::lock_guard<std::mutex> lock(g_finishedMutex);
    auto& list = g_finishedChannels;
    list.erase(std::remove(list.begin(), list.end(), channel), list.end());
}

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// Maps 0 to 1 onto the mixer's 0 to 128, rounding down: 0.5 gives 64 and 0.999 gives 127.
int mixerVolume(float volume) {
    return int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::create() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SdlAudioBackend: no audio: %s", SDL_GetError());
        return nullptr;
    }
    int codecs = Mix_Init(MIX_INIT_OGG);
    // Missing Ogg support is logged but not fatal, since WAV files can still play.
    if (!(codecs & MIX_INIT_OGG)) log("SdlAudioBackend: no Ogg Vorbis support: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("SdlAudioBackend: cannot open the sound device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Asks what the device really runs at. Mix_LoadWAV converts samples to that format, so play
    // lengths must be worked out from it.
    Mix_QuerySpec(&frequency, &format, &channels);
    {
        // Ends left over from an earlier back end would otherwise be matched to new voices with
        // the same channel numbers.
        std::lock_guard<std::mutex> lock(g_finishedMutex);
        g_finishedChannels.clear();
    }
    Mix_ChannelFinished(onChannelFinished);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(frequency, format, channels));
}

// Bytes per second turn a chunk's size into time: 44100 Hz, 2 channels and 16 bits give 176400.
// _channels takes its size from what the mixer actually allocated, so each index is a real
// channel.
SdlAudioBackend::SdlAudioBackend(int frequency, uint16_t format, int channels)
    : _bytesPerSecond(frequency * channels * int(SDL_AUDIO_BITSIZE(format) / 8)),
      _channels(size_t(Mix_AllocateChannels(kInitialChannels))) {}

SdlAudioBackend::~SdlAudioBackend() {
    // Everything is halted before the chunks are freed, because a playing channel reads from its
    // chunk. The halt may queue ends, which the last line discards.
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    for (auto& entry : _chunks) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard<std::mutex> lock(g_finishedMutex);
    g_finishedChannels.clear();
}

bool SdlAudioBackend::load(const std::string& fullPath) {
    if (_chunks.count(fullPath)) return true;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        log("SdlAudioBackend: cannot load '%s': %s", fullPath.c_str(), Mix_GetError());
        return false;
    }
    _chunks[fullPath] = chunk;
    return true;
}

void SdlAudioBackend::unload(const std::string& fullPath) {
    auto found = _chunks.find(fullPath);
    if (found == _chunks.end()) return;
    // A channel still on the chunk would read freed memory.
    for (size_t i = 0; i < _channels.size(); ++i)
        if (_channels[i].owned && _channels[i].chunk == found->second) stop(int(i));
    Mix_FreeChunk(found->second);
    _chunks.erase(found);
}

// Length of one pass in whole milliseconds, rounded down: 88200 bytes at 176400 per second give
// 500. The product is taken in 64 bits because a chunk over about 4.3 MB would overflow 32.
uint32_t SdlAudioBackend::chunkMs(const Mix_Chunk* chunk) const {
    if (_bytesPerSecond <= 0) return 0;
    return uint32_t(uint64_t(chunk->alen) * 1000 / uint64_t(_bytesPerSecond));
}

double SdlAudioBackend::duration(const std::string& fullPath) const {
    auto found = _chunks.find(fullPath);
    if (found == _chunks.end() || _bytesPerSecond <= 0) return -1.0;
    return double(found->second->alen) / double(_bytesPerSecond);
}

// Takes the lowest unowned channel, else doubles the pool (16, 32, up to 256) and returns the
// first new one: growing from 16 gives channel 16. Returns -1 at the limit or when the mixer adds
// none.
int SdlAudioBackend::freeChannel() {
    for (size_t i = 0; i < _channels.size(); ++i)
        if (!_channels[i].owned) return int(i);
    if (int(_channels.size()) >= kMaxChannels) return -1;
    size_t first = _channels.size();
    int now = Mix_AllocateChannels(int(std::min(first * 2, size_t(kMaxChannels))));
    _channels.resize(size_t(now));
    return int(first) < now ? int(first) : -1;
}

int SdlAudioBackend::start(const std::string& fullPath, bool loop, float volume) {
    auto found = _chunks.find(fullPath);
    if (found == _chunks.end()) {
        log("SdlAudioBackend: '%s' is not loaded", fullPath.c_str());
        return -1;
    }
    int channel = freeChannel();
    if (channel < 0) {
        log("SdlAudioBackend: cannot play '%s': all %d channels busy", fullPath.c_str(),
            kMaxChannels);
        return -1;
    }
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, found->second, loop ? -1 : 0) < 0) {
        log("SdlAudioBackend: cannot play '%s': %s", fullPath.c_str(), Mix_GetError());
        return -1;
    }
    // The record is filled only once the mixer has accepted the sound, so a failed start leaves
    // the channel free.
    Channel& state = _channels[size_t(channel)];
    state = Channel{true, found->second, loop, loop, SDL_GetTicks64(), 0, 0};
    return channel;
}

void SdlAudioBackend::stop(int voice) {
    if (voice < 0 || size_t(voice) >= _channels.size() || !_channels[size_t(voice)].owned) return;
    Mix_HaltChannel(voice);
    // The halt reported the channel as finished (or it had just ended): neither counts.
    forgetFinished(voice);
    _channels[size_t(voice)] = Channel{};
}

void SdlAudioBackend::pause(int voice) {
    if (voice < 0 || size_t(voice) >= _channels.size()) return;
    Channel& channel = _channels[size_t(voice)];
    if (!channel.owned || channel.pausedSince) return;
    Mix_Pause(voice);
    // Zero means not paused, so a pause at tick 0 is stored as 1.
    channel.pausedSince = std::max<uint64_t>(SDL_GetTicks64(), 1);
}

void SdlAudioBackend::resume(int voice) {
    if (voice < 0 || size_t(voice) >= _channels.size()) return;
    Channel& channel = _channels[size_t(voice)];
    if (!channel.owned || !channel.pausedSince) return;
    Mix_Resume(voice);
    channel.pausedTicks += SDL_GetTicks64() - channel.pausedSince;
    channel.pausedSince = 0;
}

void SdlAudioBackend::setVolume(int voice, float volume) {
    if (voice < 0 || size_t(voice) >= _channels.size() || !_channels[size_t(voice)].owned) return;
    Mix_Volume(voice, mixerVolume(volume));
}

// Milliseconds heard since the start, over all passes and without the pauses. Started at 1000 and
// paused for 200 in total, a voice has played 800 at tick 2000. During a pause the count stands
// still at pausedSince.
uint64_t SdlAudioBackend::playedMs(const Channel& channel) const {
    uint64_t now = channel.pausedSince ? channel.pausedSince : SDL_GetTicks64();
    return now - channel.startTicks - channel.pausedTicks;
}

void SdlAudioBackend::setLoop(int voice, bool loop) {
    if (voice < 0 || size_t(voice) >= _channels.size()) return;
    Channel& channel = _channels[size_t(voice)];
    if (!channel.owned || channel.loop == loop) return;
    channel.loop = loop;
    if (!channel.startedLooping) return;  // a one-shot asked to loop restarts in takeFinished
    if (loop) {
        // Cancels an expiry set by an earlier switch to no loop, so the endless play carries on.
        Mix_ExpireChannel(voice, -1);
    } else {
        // The mixer loops it forever; let it end with the pass in progress.
        uint32_t pass = std::max<uint32_t>(chunkMs(channel.chunk), 1);
        // With a 500 ms pass and 1300 ms played, 300 ms of the current pass are gone and the
        // channel expires in 200. The remainder is below pass, so the delay is at least 1 ms; the
        // minimum of 1 above also prevents division by zero.
        Mix_ExpireChannel(voice, int(pass - playedMs(channel) % pass));
    }
}

std::vector<int> SdlAudioBackend::takeFinished() {
    std::vector<int> ended;
    {
        std::lock_guard<std::mutex> lock(g_finishedMutex);
        // Swapping empties the queue in one short lock, which is released before Mix_PlayChannel
        // is called below.
        ended.swap(g_finishedChannels);
    }
    std::vector<int> finished;
    for (int voice : ended) {
        if (voice < 0 || size_t(voice) >= _channels.size()) continue;
        Channel& channel = _channels[size_t(voice)];
        if (!channel.owned) continue;
        // If the restart fails, the voice falls through and is reported as finished.
        if (channel.loop && Mix_PlayChannel(voice, channel.chunk, -1) >= 0) {
            // A one-shot that was asked to loop while it played goes round again.
            channel.startedLooping = true;
            channel.startTicks = SDL_GetTicks64();
            channel.pausedTicks = 0;
            continue;
        }
        channel = Channel{};
        finished.push_back(voice);
    }
    return finished;
}

}  // namespace engine

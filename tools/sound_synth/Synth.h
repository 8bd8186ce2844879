// Small building blocks of the sound synthesis: a seeded noise source, note pitches,
// envelopes and a few instrument voices that add themselves into a sample buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tools {

constexpr int kSampleRate = 44100;
constexpr float kTwoPi = 6.28318530717959f;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float noteHz(float midi);

// Deterministic white noise in [-1, 1] (xorshift), so every build gives the same bytes.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float next();
    // Uniform in [lo, hi).
    float uniform(float lo, float hi);

  private:
    uint32_t state_;
};

// A mono or stereo buffer. With `wrap` set, writes past the end continue at the start, so
// a piece rendered into it loops without a seam.
class Buffer {
  public:
    Buffer(double seconds, int channels, bool wrap);
    size_t frames() const { return frames_; }
    int channels() const { return channels_; }
    // Adds a mono sample at frame i, spread over the channels by pan (-1 left, 1 right).
    void add(long frame, float value, float pan = 0.0f);
    float at(size_t frame, int channel) const { return samples_[frame * channels_ + channel]; }
    void set(size_t frame, int channel, float v) { samples_[frame * channels_ + channel] = v; }
    // Scales so the loudest sample reaches `peak`.
    void normalise(float peak);
    const std::vector<float>& samples() const { return samples_; }

  private:
    size_t frames_;
    int channels_;
    bool wrap_;
    std::vector<float> samples_;
};

// Attack-decay envelope: linear rise over `attack`, then exponential fall with time
// constant `decay`, faded to exactly 0 at `length` (all in seconds).
float pluckEnvelope(float t, float attack, float decay, float length);
// Attack-sustain-release envelope for held notes of the given length.
float padEnvelope(float t, float attack, float release, float length);

// Instrument voices: each adds one note starting at `start` seconds.
void addBell(Buffer& out, double start, float midi, float length, float gain, float pan = 0);
void addPluck(Buffer& out, double start, float midi, float length, float gain, float pan = 0);
void addPad(Buffer& out, double start, float midi, float length, float gain, float pan = 0);
void addBass(Buffer& out, double start, float midi, float length, float gain);
void addKick(Buffer& out, double start, float gain);
void addShaker(Buffer& out, double start, float gain, Noise& noise, float pan = 0);

}  // namespace tools

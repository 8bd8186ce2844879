/*
 * Each voice is a function of the seconds since its note began; render samples it and adds the
 * results into a Buffer, so notes overlap freely. Envelopes bring voices to silence, which avoids
 * clicks at the cut. Sums may exceed 1 while mixing, so normalise belongs after the last note. A
 * wrapping buffer folds tails that pass its end back to the start, which makes a seamless loop.
 */
#include "tools/sound_synth/Synth.h"

#include <algorithm>
#include <cmath>

namespace tools {

float noteHz(float midi) {
    // Note 69 gives 440 Hz, and 12 steps double it: 81 gives 880 Hz.
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

float Noise::next() {
    // A state of zero would stay zero under these shifts, so the state must start nonzero.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits span 0 to 16777215; dividing gives 0 to 2, and subtracting 1 gives -1 to 1.
    return static_cast<float>(state_ & 0xffffff) / 8388607.5f - 1.0f;
}

float Noise::uniform(float lo, float hi) {
    return lo + (hi - lo) * (next() * 0.5f + 0.5f);
}

// samples_ is sized from frames_, so frames_ must be declared before it in the class. Channels are
// interleaved.
Buffer::Buffer(double seconds, int channels, bool wrap)
    : frames_(static_cast<size_t>(std::lround(seconds * kSampleRate))),
      channels_(channels),
      wrap_(wrap),
      samples_(frames_ * static_cast<size_t>(channels), 0.0f) {}

void Buffer::add(long frame, float value, float pan) {
    long n = static_cast<long>(frames_);
    // % keeps the sign of a negative frame, hence the added n: with n = 100, -3 becomes 97 and 205
    // becomes 5. A wrapping buffer needs at least one frame, as n is the divisor.
    if (wrap_) frame = ((frame % n) + n) % n;
    if (frame < 0 || frame >= n) return;
    size_t base = static_cast<size_t>(frame) * channels_;
    if (channels_ == 1) {
        samples_[base] += value;
        return;
    }
    // Equal-power pan.
    float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    // Pan -1 puts all of the value in the first channel, 0 puts about 0.707 in each, and 1 puts
    // all in the second. The squares always sum to 1, so loudness holds as a sound moves.
    samples_[base] += value * std::cos(angle);
    samples_[base + 1] += value * std::sin(angle);
}

void Buffer::normalise(float peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // Silence has no peak to scale from and would divide by zero. Otherwise quiet buffers are
    // raised as well: a loudest sample of 0.2 with peak 0.8 multiplies by 4.
    if (loudest <= 0) return;
    float k = peak / loudest;
    for (float& s : samples_) s *= k;
}

float pluckEnvelope(float t, float attack, float decay, float length) {
    if (t < 0 || t >= length) return 0;
    float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float tail = std::min(1.0f, (length - t) / 0.01f);  // last 10 ms fade to silence
    // The exponent stays 0 until the attack is over, so the decay starts from full level.
    return rise * std::exp(-(t - std::min(t, attack)) / decay) * tail;
}

// The release comes after length, so callers must render length + release seconds. Attack and
// release are divisors and must be above zero. Halfway through the release the level is 0.25,
// because the fall is squared.
float padEnvelope(float t, float attack, float release, float length) {
    if (t < 0 || t >= length + release) return 0;
    float rise = std::min(1.0f, t / attack);
    float fall = t > length ? 1.0f - (t - length) / release : 1.0f;
    // Smooth both ends so held chords swell and fade softly.
    return rise * rise * (3 - 2 * rise) * fall * fall;
}

namespace {

// Time restarts at 0 for each note, wherever it starts. The voice is called once per sample, in
// order, which addShaker depends on.
template <typename Voice>
void render(Buffer& out, double start, float seconds, float pan, Voice voice) {
    long first = std::lround(start * kSampleRate);
    long count = std::lround(seconds * kSampleRate);
    for (long i = 0; i < count; ++i)
        out.add(first + i, voice(static_cast<float>(i) / kSampleRate), pan);
}

}  // namespace

void addBell(Buffer& out, double start, float midi, float length, float gain, float pan) {
    float f = noteHz(midi);
    render(out, start, length, pan, [=](float t) {
        // A soft FM bell: the modulator fades faster than the carrier, so the tone mellows.
        float env = pluckEnvelope(t, 0.004f, length * 0.35f, length);
        // The index sets how far the modulator bends the phase, and so the brightness: 1.2 at the
        // strike, about 0.06 after half a second.
        float index = 1.2f * std::exp(-t * 6.0f);
        float mod = std::sin(kTwoPi * f * 2.0f * t) * index;
        float tone = std::sin(kTwoPi * f * t + mod) + 0.18f * std::sin(kTwoPi * f * 3.0f * t);
        return gain * env * tone;
    });
}

void addPluck(Buffer& out, double start, float midi, float length, float gain, float pan) {
    float f = noteHz(midi);
    render(out, start, length, pan, [=](float t) {
        float env = pluckEnvelope(t, 0.003f, length * 0.3f, length);
        float phase = std::fmod(f * t, 1.0f);
        // Phase 0 gives 1, 0.25 gives 0, 0.5 gives -1 and 0.75 gives 0 again.
        float triangle = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        return gain * env * (0.7f * triangle + 0.3f * std::sin(kTwoPi * f * t));
    });
}

void addPad(Buffer& out, double start, float midi, float length, float gain, float pan) {
    float f = noteHz(midi);
    const float release = 0.8f;
    // Rendering past length lets a pad fade out under the chord that follows.
    render(out, start, length + release, pan, [=](float t) {
        float env = padEnvelope(t, 0.35f, release, length);
        // Three slightly detuned sines give a slow, warm chorus.
        float tone = std::sin(kTwoPi * f * t) + 0.6f * std::sin(kTwoPi * f * 1.003f * t + 1.0f) +
                     0.6f * std::sin(kTwoPi * f * 0.997f * t + 2.0f) +
                     0.15f * std::sin(kTwoPi * f * 2.0f * t);
        // The four sines can sum to 2.35 at most; 0.4 brings that to 0.94, so a pad stays within
        // its gain.
        return gain * env * tone * 0.4f;
    });
}

void addBass(Buffer& out, double start, float midi, float length, float gain) {
    float f = noteHz(midi);
    render(out, start, length, 0, [=](float t) {
        float env = pluckEnvelope(t, 0.008f, length * 0.5f, length);
        return gain * env * (std::sin(kTwoPi * f * t) + 0.25f * std::sin(kTwoPi * f * 2.0f * t));
    });
}

void addKick(Buffer& out, double start, float gain) {
    const float length = 0.28f;
    render(out, start, length, 0, [=](float t) {
        // Pitch falls from 120 Hz to 45 Hz; the phase is the integral of that sweep.
        float phase = 45.0f * t + (120.0f - 45.0f) * (1 - std::exp(-t * 30.0f)) / 30.0f;
        // phase counts cycles, so it is multiplied by 2 pi. After 0.1 s the pitch is already down
        // to about 49 Hz.
        return gain * pluckEnvelope(t, 0.002f, 0.09f, length) * std::sin(kTwoPi * phase);
    });
}

void addShaker(Buffer& out, double start, float gain, Noise& noise, float pan) {
    const float length = 0.07f;
    float previous = 0;
    // Captures by reference because previous must carry over between samples, and the caller's
    // noise must advance so that successive shakers differ.
    render(out, start, length, pan, [&](float t) {
        // High-passed noise: the difference of neighbours keeps only the hiss.
        float n = noise.next();
        float high = n - previous;
        previous = n;
        // The difference of two values in -1 to 1 can reach 2, so it is halved.
        return gain * pluckEnvelope(t, 0.004f, 0.018f, length) * high * 0.5f;
    });
}

}  // namespace tools

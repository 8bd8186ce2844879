#include "tools/sound_synth/Effects.h"

#include <cmath>

namespace tools {
namespace {

// Adds a tone whose pitch glides exponentially from f0 to f1 over `length`.
void addGlide(Buffer& out, double start, float f0, float f1, float length, float gain,
              float decay) {
    long first = std::lround(start * kSampleRate);
    long count = std::lround(length * kSampleRate);
    float phase = 0;
    for (long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // The ratio f1 / f0 is raised to the elapsed fraction, so f0 must not be zero. From 700 to
        // 2100 Hz, the halfway pitch is about 1212 Hz, not 1400.
        float f = f0 * std::pow(f1 / f0, t / length);
        // Phase is summed in cycles because the pitch changes: sin(2 pi f t) with a moving f would
        // sweep at the wrong rate.
        phase += f / kSampleRate;
        out.add(first + i,
                gain * pluckEnvelope(t, 0.002f, decay, length) * std::sin(kTwoPi * phase));
    }
}

// Adds noise through a one-pole low-pass (cutoff in Hz) under an envelope.
void addNoise(Buffer& out, double start, float length, float gain, float cutoff, float attack,
              float decay, Noise& noise) {
    long first = std::lround(start * kSampleRate);
    long count = std::lround(length * kSampleRate);
    float k = 1 - std::exp(-kTwoPi * cutoff / kSampleRate);
    float low = 0;
    for (long i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / kSampleRate;
        // low moves the fraction k towards each new random value. A higher cutoff brings k nearer
        // 1 and lets more hiss through.
        low += k * (noise.next() - low);
        out.add(first + i, gain * pluckEnvelope(t, attack, decay, length) * low);
    }
}

}  // namespace

Buffer renderComboVoice(int level) {
    // Level 1 plays two notes from C6, level 4 five notes from G6; each a major arpeggio.
    const int steps[] = {0, 4, 7, 12, 16};
    const int roots[] = {72, 74, 76, 79};
    int notes = level + 1;
    float spacing = 0.075f;
    Buffer out(spacing * notes + 0.7, 1, false);
    for (int i = 0; i < notes; ++i)
        addBell(out, i * spacing, static_cast<float>(roots[level - 1] + steps[i]), 0.6f, 0.5f);
    if (level >= 3) {
        // A shimmer on top of the higher combos.
        Noise noise(700 + static_cast<uint32_t>(level));
        for (int i = 0; i < 6 * (level - 2); ++i) {
            // One draw per statement: the order of a call's arguments is up to the compiler,
            // and the sound must be the same bytes from every build.
            double start = 0.05 + noise.uniform(0, spacing * notes);
            float from = noise.uniform(2500, 4000);
            float to = noise.uniform(4000, 6000);
            addGlide(out, start, from, to, 0.12f, 0.08f, 0.04f);
        }
    }
    out.normalise(0.8f);
    return out;
}

Buffer renderHammer() {
    Buffer out(1.6, 1, false);
    Noise noise(4242);
    addGlide(out, 0.0, 180, 45, 0.45f, 0.9f, 0.12f);               // the thud
    addNoise(out, 0.0, 0.06f, 0.7f, 9000, 0.001f, 0.015f, noise);  // the crack
    const float partials[] = {523, 1347, 2211, 3012};              // a metallic ring, not harmonic
    // Each partial sags by half a percent, 523 Hz to about 520 Hz.
    for (float p : partials) addGlide(out, 0.0, p, p * 0.995f, 0.7f, 0.12f, 0.18f);
    // The low cutoff removes much of the noise's level, hence a gain above 1. It ends at 1.55 s,
    // inside the 1.6 s buffer.
    addNoise(out, 0.05, 1.5f, 1.6f, 260, 0.12f, 0.45f, noise);  // the rolling thunder
    out.normalise(0.85f);
    return out;
}

Buffer renderWildSparkle() {
    Buffer out(1.1, 1, false);
    Noise noise(777);
    addGlide(out, 0.0, 700, 2100, 0.8f, 0.18f, 0.4f);
    for (int i = 0; i < 28; ++i) {
        // Twinkles that crowd together and climb towards the end.
        float at = 0.85f * std::sqrt(static_cast<float>(i) / 28);
        // The square root puts twinkle 7 of 28 already at 0.425 s, so the later ones lie closer
        // together. There the climb adds 935 Hz to the random base.
        float f = noise.uniform(1800, 2600) + 2200 * at;
        addGlide(out, at, f, f * 1.02f, 0.16f, 0.22f, 0.05f);
    }
    out.normalise(0.8f);
    return out;
}

Buffer renderMergePop() {
    Buffer out(0.25, 1, false);
    Noise noise(99);
    addGlide(out, 0.0, 950, 260, 0.16f, 0.9f, 0.05f);
    addNoise(out, 0.0, 0.02f, 0.25f, 6000, 0.001f, 0.005f, noise);
    out.normalise(0.8f);
    return out;
}

Buffer renderClick() {
    Buffer out(0.07, 1, false);
    Noise noise(5);
    addGlide(out, 0.0, 1900, 1500, 0.05f, 0.7f, 0.01f);
    addNoise(out, 0.0, 0.015f, 0.3f, 8000, 0.0005f, 0.003f, noise);
    out.normalise(0.7f);
    return out;
}

Buffer renderCoin() {
    Buffer out(0.5, 1, false);
    addBell(out, 0.0, 83, 0.12f, 0.5f);   // B5
    // Ends at 0.49 s, just inside the half second.
    addBell(out, 0.07, 88, 0.42f, 0.6f);  // E6
    out.normalise(0.75f);
    return out;
}

Buffer renderLevelUp() {
    Buffer out(1.3, 1, false);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        addBell(out, i * 0.11, static_cast<float>(notes[i]), i == 3 ? 0.9f : 0.35f, 0.5f);
    // The chord starts at 0.33 s, together with the fourth and longest bell (3 * 0.11).
    for (int n : {72, 76, 79}) addPluck(out, 0.33, static_cast<float>(n), 0.9f, 0.2f);
    out.normalise(0.8f);
    return out;
}

}  // namespace tools

#include "tools/sound_synth/Music.h"

#include <vector>

namespace tools {
namespace {

struct Chord {
    int root;  // MIDI note of the root in the bass octave
    int third, fifth;
};

// F C Dm Bb | F C Bb C | Dm Bb Gm C: the last bar leads back into the first.
const Chord kChords[kMusicBars] = {
    {41, 45, 48}, {36, 40, 43}, {38, 41, 45}, {46, 50, 53}, {41, 45, 48}, {36, 40, 43},
    {46, 50, 53}, {36, 40, 43}, {38, 41, 45}, {46, 50, 53}, {43, 46, 50}, {36, 40, 43},
};

struct Note {
    int bar;
    float beat, beats;
    int midi;
};

// The tune, in beats within each bar.
const Note kMelody[] = {
    {0, 0, 1.5f, 69},    {0, 1.5f, 0.5f, 67}, {0, 2, 2, 65},     {1, 0, 1, 64},
    {1, 1, 1, 67},       {1, 2, 2, 60},       {2, 0, 1.5f, 62},  {2, 1.5f, 0.5f, 64},
    {2, 2, 1, 65},       {2, 3, 1, 69},       {3, 0, 3, 65},     {3, 3, 1, 62},
    {4, 0, 1, 60},       {4, 1, 1, 65},       {4, 2, 1, 69},     {4, 3, 1, 72},
    {5, 0, 2, 67},       {5, 2, 1, 64},       {5, 3, 1, 60},     {6, 0, 1.5f, 62},
    {6, 1.5f, 0.5f, 65}, {6, 2, 2, 70},       {7, 0, 2, 69},     {7, 2, 2, 67},
    {8, 0, 1, 65},       {8, 1, 1, 64},       {8, 2, 2, 62},     {9, 0, 1, 62},
    {9, 1, 1, 65},       {9, 2, 2, 65},       {10, 0, 1.5f, 67}, {10, 1.5f, 0.5f, 69},
    {10, 2, 2, 70},      {11, 0, 2, 69},      {11, 2, 1, 67},    {11, 3, 1, 64},
};

// A stereo echo of a dotted eighth, run twice round the loop so that the echoes that spill
// over the end are already there at the start.
void addEcho(Buffer& music, float beat) {
    size_t delay = static_cast<size_t>(beat * 0.75f * kSampleRate);
    size_t n = music.frames();
    std::vector<float> dry = music.samples();
    std::vector<float> line(n * 2, 0.0f);
    const float feedback = 0.32f;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c) {
                // Ping-pong: each channel is fed from the other one.
                size_t from = ((i + n - delay) % n) * 2 + (1 - c);
                line[i * 2 + c] = (dry[from] + line[from]) * feedback;
            }
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 2; ++c) music.set(i, c, dry[i * 2 + c] + line[i * 2 + c] * 0.6f);
}

}  // namespace

Buffer renderMusic() {
    const float beat = 60.0f / kMusicTempo;
    const float bar = beat * 4;
    Buffer music(bar * kMusicBars, 2, true);
    Noise noise(20240601);
    for (int b = 0; b < kMusicBars; ++b) {
        const Chord& chord = kChords[b];
        double t0 = b * bar;
        // Pad: the chord an octave and a half up, held for the bar.
        addPad(music, t0, chord.root + 12.0f, bar, 0.10f, -0.3f);
        addPad(music, t0, chord.third + 12.0f, bar, 0.09f, 0.3f);
        addPad(music, t0, chord.fifth + 12.0f, bar, 0.09f, 0.0f);
        // Bass on beats 1 and 3.
        addBass(music, t0, static_cast<float>(chord.root), beat * 1.8f, 0.30f);
        addBass(music, t0 + 2 * beat, static_cast<float>(chord.root + (b % 2 ? 7 : 12)),
                beat * 1.8f, 0.22f);
        // Arpeggio in eighths, up and down through the chord.
        const int arp[8] = {chord.root + 24,  chord.third + 24, chord.fifth + 24, chord.root + 36,
                            chord.fifth + 24, chord.third + 24, chord.fifth + 24, chord.third + 24};
        for (int e = 0; e < 8; ++e)
            addPluck(music, t0 + e * beat * 0.5, static_cast<float>(arp[e]), beat * 0.9f, 0.055f,
                     e % 2 ? 0.45f : -0.45f);
        // Soft kick on 1 and 3, shaker on the off-beats.
        addKick(music, t0, 0.35f);
        addKick(music, t0 + 2 * beat, 0.28f);
        for (int e = 0; e < 8; ++e)
            addShaker(music, t0 + e * beat * 0.5, e % 2 ? 0.07f : 0.035f, noise, 0.2f);
    }
    for (const Note& n : kMelody)
        addBell(music, n.bar * bar + n.beat * beat, static_cast<float>(n.midi) + 12.0f,
                n.beats * beat + 0.6f, 0.16f, 0.1f);
    addEcho(music, beat);
    music.normalise(0.7f);
    return music;
}

}  // namespace tools

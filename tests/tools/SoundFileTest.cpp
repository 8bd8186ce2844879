// The synthesised sounds: valid 16-bit PCM WAV files the mixer can play, of sensible
// lengths, audible, free of clicks at their ends; the music loops without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/tools/ResourceFiles.h"

namespace zvtest {
namespace {

struct Wav {
    // All three stay 0 until a "fmt " chunk is read, and seconds() then returns 0 instead of
    // dividing by zero. With 88200 samples, 2 channels and a rate of 44100 it gives 1 second.
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  // interleaved
    std::string error;
    double seconds() const {
        return channels && rate ? double(samples.size()) / channels / rate : 0;
    }
};

// Reads four bytes, lowest first. The top byte is widened to unsigned before the shift, because a
// value of 128 or more shifted by 24 would not fit a signed int. The caller must ensure that at +
// 3 is inside the buffer.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// Walks the RIFF chunks, as a player does, instead of assuming a 44-byte header.
Wav readWav(const std::string& path) {
    Wav wav;
    std::vector<uint8_t> b = readBytes(path);
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
        wav.error = "not RIFF/WAVE";
        return wav;
    }
    // The RIFF size leaves out the 8 bytes of tag and size before it. This error does not end the
    // walk, so the samples are still collected and a later error may replace the message.
    if (le32(b, 4) != b.size() - 8) wav.error = "RIFF size does not match the file";
    bool format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = le32(b, at + 4);
        // Checked before the chunk's contents are touched, so the sample loop below stays inside
        // the buffer.
        if (at + 8 + size > b.size()) {
            wav.error = "chunk runs past the end";
            return wav;
        }
        if (!std::memcmp(b.data() + at, "fmt ", 4)) {
            if (le16(b, at + 8) != 1) wav.error = "not PCM";
            wav.channels = le16(b, at + 10);
            wav.rate = static_cast<int>(le32(b, at + 12));
            wav.bits = le16(b, at + 22);
            // Bytes per second follow from the other fields: 44100 frames of 2 channels at 16 bits
            // need 176400.
            if (le32(b, at + 16) != uint32_t(wav.rate * wav.channels * wav.bits / 8))
                wav.error = "bad byte rate";
            format = true;
        } else if (!std::memcmp(b.data() + at, "data", 4)) {
            if (!format) wav.error = "data before fmt";
            for (size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(le16(b, at + 8 + i)));
        }
        // Chunks start at even offsets, so an odd size is followed by one padding byte that the
        // size does not count: a chunk of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return wav;
}

struct Expected {
    const char* file;
    double minSeconds, maxSeconds;
};

// Shortest and longest allowed length in seconds, both limits included. A new sound added here is
// covered by the general checks and, unless it is the music, by the silence check.
const Expected kSounds[] = {
    {"bg_music.wav", 20, 40},   {"sfx_voice1.wav", 0.2, 3},   {"sfx_voice2.wav", 0.2, 3},
    {"sfx_voice3.wav", 0.2, 3}, {"sfx_voice4.wav", 0.2, 3},   {"sfx_hammer.wav", 0.3, 3},
    {"sfx_wild.wav", 0.3, 3},   {"sfx_merge.wav", 0.05, 1},   {"sfx_click.wav", 0.02, 0.5},
    {"sfx_coin.wav", 0.1, 2},   {"sfx_level_up.wav", 0.3, 3},
};

TEST(SoundFiles, AreValidPcmOfSensibleLengthAndAudible) {
    for (const Expected& e : kSounds) {
        Wav wav = readWav(resourcesDir() + "/sound/" + e.file);
        ASSERT_EQ(wav.error, "") << e.file;
        EXPECT_TRUE(wav.rate == 44100 || wav.rate == 22050) << e.file;
        EXPECT_TRUE(wav.channels == 1 || wav.channels == 2) << e.file;
        EXPECT_EQ(wav.bits, 16) << e.file;
        EXPECT_GE(wav.seconds(), e.minSeconds) << e.file;
        EXPECT_LE(wav.seconds(), e.maxSeconds) << e.file;
        int peak = 0;
        // Widened to int first, so that -32768 yields 32768, which the clipping check below
        // rejects.
        for (int16_t s : wav.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000) << e.file << " is nearly silent";
        EXPECT_LT(peak, 32767) << e.file << " clips";
    }
}

TEST(SoundFiles, EffectsStartAndEndInSilence) {
    for (const Expected& e : kSounds) {
        if (std::string(e.file) == "bg_music.wav") continue;
        Wav wav = readWav(resourcesDir() + "/sound/" + e.file);
        // Must be fatal: front() and back() are undefined on an empty vector.
        ASSERT_FALSE(wav.samples.empty()) << e.file;
        EXPECT_LT(std::abs(int(wav.samples.front())), 200) << e.file << " clicks at the start";
        EXPECT_LT(std::abs(int(wav.samples.back())), 200) << e.file << " clicks at the end";
    }
}

TEST(SoundFiles, MusicLoopsWithoutASeam) {
    Wav wav = readWav(resourcesDir() + "/sound/bg_music.wav");
    ASSERT_EQ(wav.error, "");
    size_t ch = static_cast<size_t>(wav.channels), frames = wav.samples.size() / ch;
    // The step from the last frame back to the first is no bigger than the steps that occur
    // inside the piece; a hard cut would stand out far above them.
    std::vector<int> steps;
    // Steps are taken between samples of the same channel in neighbouring frames; neighbours in
    // the interleaved array may belong to different channels.
    for (size_t i = 1; i < frames; ++i)
        for (size_t c = 0; c < ch; ++c)
            steps.push_back(std::abs(wav.samples[i * ch + c] - wav.samples[(i - 1) * ch + c]));
    std::sort(steps.begin(), steps.end());
    // The 99.9th percentile and not the maximum, so that a few extreme jumps inside the music
    // cannot excuse a bad seam. With 1,000,000 steps this is index 999,000.
    int typicalLarge = steps[steps.size() * 999 / 1000];
    for (size_t c = 0; c < ch; ++c)
        EXPECT_LE(std::abs(wav.samples[c] - wav.samples[(frames - 1) * ch + c]), typicalLarge)
            << "channel " << c;
    // Loud all the way through: no silent stretch of a second anywhere in the loop.
    size_t window = static_cast<size_t>(wav.rate);
    for (size_t start = 0; start + window <= frames; start += window) {
        double energy = 0;
        for (size_t i = start; i < start + window; ++i)
            energy += double(wav.samples[i * ch]) * wav.samples[i * ch];
        // The root mean square of the first channel over one second. The windows follow each other
        // without overlap, and a remainder shorter than a second is not measured.
        EXPECT_GT(std::sqrt(energy / window), 500) << "quiet second at " << start / window;
    }
}

// Zero crossings per second over the first 0.3 s: a rough measure of pitch.
double brightness(const Wav& wav) {
    size_t n = std::min(wav.samples.size(), static_cast<size_t>(wav.rate * 0.3));
    int crossings = 0;
    // A crossing is a change of sign, with 0 counted as positive. A pure tone crosses twice per
    // cycle, so 440 Hz in a mono file gives about 264 crossings in 0.3 s, a result near 880.
    for (size_t i = 1; i < n; ++i) crossings += (wav.samples[i - 1] < 0) != (wav.samples[i] < 0);
    return crossings / 0.3;
}

TEST(SoundFiles, ComboVoicesRiseFromOneToFour) {
    // Starting from 0 means that even the first voice must cross zero at least once; after that
    // each voice must be strictly brighter than the one before.
    double previous = 0;
    for (int level = 1; level <= 4; ++level) {
        Wav wav = readWav(resourcesDir() + "/sound/sfx_voice" + std::to_string(level) + ".wav");
        ASSERT_EQ(wav.error, "");
        double b = brightness(wav);
        EXPECT_GT(b, previous) << "sfx_voice" << level;
        previous = b;
    }
}

}  // namespace
}  // namespace zvtest

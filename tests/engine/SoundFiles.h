// Small sound files made on the spot for the audio tests: PCM WAV of a given length and an Ogg
// stream carrying just the pages the header reader looks at.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace testing_support {

inline void putLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char(i < 8 ? (value >> (8 * i)) & 0xff : 0);
}

// 16-bit mono PCM: a quiet sine of `seconds` at `rate` samples per second.
inline std::string wavFile(double seconds, int rate = 22050) {
    uint32_t samples = uint32_t(seconds * rate);
    std::string out = "RIFF";
    putLe(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, uint32_t(rate), 4);
    putLe(out, uint32_t(rate) * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i)
        putLe(out, uint16_t(int16_t(3000 * std::sin(i * 0.05))), 2);
    return out;
}

inline std::string oggPage(uint8_t flags, uint64_t granule, uint32_t sequence,
                           const std::string& packet) {
    std::string out = "OggS";
    out += char(0);
    out += char(flags);
    putLe(out, granule, 8);
    putLe(out, 0x5a5a, 4);  // serial
    putLe(out, sequence, 4);
    putLe(out, 0, 4);  // CRC, not looked at by the header reader
    out += char(1);
    out += char(packet.size());
    return out + packet;
}

// An Ogg Vorbis stream of `samples` per channel at `rate`; without the last page when `cut`.
inline std::string oggFile(uint64_t samples, uint32_t rate, bool cut = false) {
    std::string id = "\x01vorbis";
    putLe(id, 0, 4);  // version
    id += char(2);    // channels
    putLe(id, rate, 4);
    putLe(id, 0, 12);  // bit rates
    id += char(0xb8);  // block sizes
    id += char(1);     // framing
    std::string out = oggPage(0x02, 0, 0, id);
    out += oggPage(0x00, ~uint64_t(0), 1, std::string(20, 'x'));
    if (!cut) out += oggPage(0x04, samples, 2, std::string(40, 'y'));
    return out;
}

}  // namespace testing_support

// The length of an Ogg Vorbis file from its pages, without decoding: one stream, streams chained
// one after another (each with its own rate), and files cut short.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/SoundFileInfo.h"

namespace {

void putLittleEndian(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One page holding one packet of fewer than 255 bytes (the CRC is not read).
std::string page(uint64_t granule, uint32_t serial, uint32_t sequence, const std::string& packet,
                 uint8_t flags = 0) {
    std::string out = "OggS";
    out += '\0';
    out += static_cast<char>(flags);
    putLittleEndian(out, granule, 8);
    putLittleEndian(out, serial, 4);
    putLittleEndian(out, sequence, 4);
    putLittleEndian(out, 0, 4);
    out += '\x01';
    out += static_cast<char>(packet.size());
    return out + packet;
}

// A whole stream: the identification page, the comment page and `samples` samples in two pages.
std::string stream(uint32_t serial, uint32_t rate, int channels, uint64_t samples) {
    std::string ident = "\x01vorbis";
    putLittleEndian(ident, 0, 4);
    ident += static_cast<char>(channels);
    putLittleEndian(ident, rate, 4);
    ident += std::string(12, '\0');  // bit rates
    ident += "\xb8\x01";
    const uint64_t none = ~uint64_t(0);
    return page(0, serial, 0, ident, 0x02) + page(none, serial, 1, "\x03vorbis") +
           page(samples / 2, serial, 2, std::string(40, '\x55')) +
           page(samples, serial, 3, std::string(40, '\x55'), 0x04);
}

engine::SoundFileInfo probe(const std::string& file) {
    return engine::probeSoundFile(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

}  // namespace

TEST(OggLength, ChainedStreamsAddUp) {
    const std::string two = stream(7, 44100, 2, 88200);  // 2 s
    const std::string one = stream(8, 22050, 1, 22050);  // 1 s
    const std::string half = stream(9, 8000, 1, 4000);   // 0.5 s
    struct Case {
        const char* what;
        std::string file;
        double seconds;
    } cases[] = {
        {"one stream", two, 2.0},
        {"two chained streams", two + one, 3.0},
        {"three chained streams", two + one + half, 3.5},
        {"the last stream cut after its headers", two + one.substr(0, one.find("OggS", 80)),
         -1.0},
        {"a stream that is no Vorbis chained in",
         two + page(0, 11, 0, "\x80theora", 0x02) + page(500, 11, 1, "frames") + one, 3.0},
    };
    for (const Case& c : cases) {
        const engine::SoundFileInfo info = probe(c.file);
        EXPECT_EQ(info.format, engine::SoundFormat::OggVorbis) << c.what;
        EXPECT_EQ(info.sampleRate, 44100) << c.what;  // the first stream's
        EXPECT_EQ(info.channels, 2) << c.what;
        EXPECT_DOUBLE_EQ(info.duration, c.seconds) << c.what;
    }
}

TEST(OggLength, AFileCutAnywhereIsReadWithinItsBytes) {
    const std::string file = stream(7, 44100, 2, 88200) + stream(8, 22050, 1, 22050);
    for (size_t size = 0; size < file.size(); ++size) {
        // A copy of exactly `size` bytes, so that reading past it is caught.
        const std::string cut = file.substr(0, size);
        const engine::SoundFileInfo info = probe(cut);
        if (info.duration >= 0) {
            EXPECT_LE(info.duration, 3.0) << size;
        }
    }
    EXPECT_DOUBLE_EQ(probe(file).duration, 3.0);
}

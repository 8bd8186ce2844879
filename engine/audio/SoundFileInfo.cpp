#include "engine/audio/SoundFileInfo.h"

#include <cstring>

namespace engine {

namespace {

uint32_t le16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t le32(const uint8_t* p) {
    return le16(p) | le16(p + 2) << 16;
}
uint64_t le64(const uint8_t* p) {
    return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32;
}

SoundFileInfo probeWav(const uint8_t* data, size_t size) {
    SoundFileInfo info;
    info.format = SoundFormat::Wav;
    uint32_t byteRate = 0;
    size_t offset = 12;
    while (offset + 8 <= size) {
        const uint8_t* chunk = data + offset;
        uint64_t length = le32(chunk + 4);
        size_t body = offset + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16 && body + 16 <= size) {
            info.channels = int(le16(data + body + 2));
            info.sampleRate = int(le32(data + body + 4));
            byteRate = le32(data + body + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A writer that streamed the file may leave the size at 0 or 0xFFFFFFFF; what is
            // actually there is the best guess then.
            uint64_t available = size - body;
            if (length == 0xFFFFFFFFu || length > available) length = available;
            if (byteRate > 0) info.duration = double(length) / double(byteRate);
            return info;
        }
        offset = body + size_t(length) + (length & 1);  // chunks are padded to even sizes
    }
    return info;
}

// One Ogg page header: "OggS", version, flags, granule (64 bits), serial, sequence, CRC, segment
// count, segment table.
constexpr size_t kOggHeader = 27;

SoundFileInfo probeOgg(const uint8_t* data, size_t size) {
    SoundFileInfo info;
    // The first page carries exactly the identification packet: 0x01 "vorbis" version(32)
    // channels(8) rate(32) ...
    if (size < kOggHeader) return info;
    size_t segments = data[26];
    size_t packet = kOggHeader + segments;
    if (packet + 16 > size || data[packet] != 0x01 || std::memcmp(data + packet + 1, "vorbis", 6))
        return info;
    info.format = SoundFormat::OggVorbis;
    info.channels = data[packet + 11];
    info.sampleRate = int(le32(data + packet + 12));

    // The granule position of the last page is the number of samples per channel in the stream.
    for (size_t at = size - kOggHeader + 1; at-- > 0;) {
        if (std::memcmp(data + at, "OggS", 4) != 0 || data[at + 4] != 0) continue;
        uint64_t granule = le64(data + at + 6);
        if (granule == ~uint64_t(0)) continue;  // no packet ends on this page
        // Only the header pages were found: the stream was cut short.
        if (at > 0 && info.sampleRate > 0)
            info.duration = double(granule) / double(info.sampleRate);
        break;
    }
    return info;
}

}  // namespace

SoundFileInfo probeSoundFile(const uint8_t* data, size_t size) {
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        return probeWav(data, size);
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return probeOgg(data, size);
    return {};
}

}  // namespace engine

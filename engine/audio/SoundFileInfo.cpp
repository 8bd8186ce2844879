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
constexpr uint8_t kBeginningOfStream = 0x02;

// Where the next page's capture pattern starts at or after `at`, or `size`.
size_t findOggPage(const uint8_t* data, size_t size, size_t at) {
    for (; at + kOggHeader <= size; ++at)
        if (std::memcmp(data + at, "OggS", 4) == 0 && data[at + 4] == 0) return at;
    return size;
}

constexpr int kNotVorbis = -1;

// The sample rate of a Vorbis identification packet at `packet`: 0x01 "vorbis" version(32)
// channels(8) rate(32) ...; kNotVorbis when there is none.
int vorbisRate(const uint8_t* data, size_t size, size_t packet, int* channels) {
    if (packet + 16 > size || data[packet] != 0x01 || std::memcmp(data + packet + 1, "vorbis", 6))
        return kNotVorbis;
    if (channels) *channels = data[packet + 11];
    return int(le32(data + packet + 12));
}

// Walks the pages from the start. A chained file holds its streams one after another, each
// opened by a beginning-of-stream page carrying its own identification packet; the granule
// position of a stream's last page is its number of samples per channel, so the length is the
// sum over the streams. A stream with no granule after its first page was cut short, and makes
// the length unknown.
SoundFileInfo probeOgg(const uint8_t* data, size_t size) {
    SoundFileInfo info;
    if (size < kOggHeader) return info;
    const size_t firstPacket = kOggHeader + data[26];
    info.sampleRate = vorbisRate(data, size, firstPacket, &info.channels);
    if (info.sampleRate == kNotVorbis) {
        info.sampleRate = 0;
        return info;
    }
    info.format = SoundFormat::OggVorbis;

    double seconds = 0;
    bool known = false;  // until a Vorbis stream ends with its length
    // The stream being walked, opened by the first page and by every beginning of a stream.
    uint32_t serial = 0;
    int rate = kNotVorbis;
    bool counted = false;  // whether a page after its first gave a granule
    uint64_t granule = 0;
    bool cutShort = false;
    auto endStream = [&] {
        if (rate == kNotVorbis) return;  // no stream yet, or another kind chained in
        if (counted && rate > 0) {
            seconds += double(granule) / double(rate);
            known = true;
        } else {
            cutShort = true;
        }
    };
    for (size_t at = 0; (at = findOggPage(data, size, at)) < size;) {
        const uint64_t pageGranule = le64(data + at + 6);
        const uint32_t pageSerial = le32(data + at + 14);
        const size_t segments = data[at + 26];
        const size_t body = at + kOggHeader + segments;
        if (at == 0 || (data[at + 5] & kBeginningOfStream)) {
            endStream();
            serial = pageSerial;
            rate = vorbisRate(data, size, body, nullptr);
            counted = false;
            granule = 0;
        } else if (pageSerial == serial && pageGranule != ~uint64_t(0)) {
            granule = pageGranule;  // a packet ends on this page
            counted = true;
        }
        if (body > size) break;
        size_t length = 0;
        for (size_t i = 0; i < segments; ++i) length += data[at + kOggHeader + i];
        at = body + length;
    }
    endStream();
    if (known && !cutShort) info.duration = seconds;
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

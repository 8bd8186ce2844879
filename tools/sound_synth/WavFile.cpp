/*
 * Builds the complete WAV image in memory, a 44-byte header followed by little-endian 16-bit
 * samples, then hands it to writeFileAtomically in one call. The put helpers only append, so the
 * order of the calls is the layout of the file. A sample count that is not a multiple of the
 * channel count is refused before any byte is built.
 */
#include "tools/sound_synth/WavFile.h"

#include <cmath>
#include <cstdint>

#include "tools/imaging/OutputFile.h"

namespace tools {
namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
    // One byte at a time: GCC 12 at -O3 misreads a ranged insert here as an overflow.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples, int channels,
              int sampleRate, std::string& error) {
    if (channels < 1 || samples.size() % static_cast<size_t>(channels) != 0) {
        error = path + ": sample count does not match the channel count";
        return false;
    }
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, static_cast<uint32_t>(channels));
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    put16(out, static_cast<uint32_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : samples) {
        float clipped = std::fmax(-1.0f, std::fmin(1.0f, s));
        // Scaling by 32767 keeps the range symmetric: 1.0 gives 32767 and -1.0 gives -32767.
        auto value = static_cast<int16_t>(std::lround(clipped * 32767.0f));
        put16(out, static_cast<uint16_t>(value));
    }
    return writeFileAtomically(path, out, error);
}

}  // namespace tools

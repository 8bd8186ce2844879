// The length of an Ogg Vorbis file from its pages, without decoding: one stream, streams chained
// one after another (each with its own rate), and files cut short.
#include <gtest/gtest.h>

#include <string>

#include "SoundFiles.h"
#include "engine/audio/SoundFileInfo.h"

using testing_support::oggFile;
using testing_support::oggPage;

namespace {

engine::SoundFileInfo probe(const std::string& file) {
    return engine::probeSoundFile(reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

}  // namespace

TEST(OggLength, ChainedStreamsAddUp) {
    const std::string two = oggFile(88200, 44100);  // 2 s
    const std::string one = oggFile(22050, 22050);  // 1 s
    const std::string half = oggFile(4000, 8000);   // 0.5 s
    const std::string theora = oggPage(0x02, 0, 0, "\x80theora") + oggPage(0x04, 500, 1, "frames");
    struct Case {
        const char* what;
        std::string file;
        double seconds;
    } cases[] = {
        {"one stream", two, 2.0},
        {"two chained streams", two + one, 3.0},
        {"three chained streams", two + one + half, 3.5},
        {"the last stream cut before its audio", two + oggFile(0, 22050, /*cut=*/true), -1.0},
        {"the only stream cut before its audio", oggFile(0, 44100, /*cut=*/true), -1.0},
        {"a stream that is no Vorbis chained in", two + theora + one, 3.0},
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
    const std::string file = oggFile(88200, 44100) + oggFile(22050, 22050);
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

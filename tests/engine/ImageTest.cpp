// Picture decoding: PNGs decode into RGBA rows; anything else is refused with a line naming the
// file. The inputs that reach faults of stb_image 2.27 are kept away from it: JPEGs (its JPEG
// decoder writes past its Huffman tables on a crafted file), empty PNG data chunks, chunks that
// state more bytes than the file holds, and pictures beyond 8192 pixels a side. stb checks no
// CRC, so a damaged chunk is refused by name before it decodes.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "RenderFixtures.h"
#include "engine/renderer/Image.h"

using engine::Image;

namespace {

// The PNG with an empty data chunk (IDAT, with its CRC) between its header chunk and its data.
std::vector<uint8_t> withEmptyDataChunk(std::vector<uint8_t> png) {
    const uint8_t chunk[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
    const size_t afterHeader = 8 + 12 + 13;
    png.insert(png.begin() + afterHeader, chunk, chunk + sizeof chunk);
    return png;
}

void putBigEndian32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The PNG with its header stating another width, under a matching CRC.
std::vector<uint8_t> withWidth(std::vector<uint8_t> png, uint32_t width) {
    putBigEndian32(&png[16], width);
    putBigEndian32(&png[29], static_cast<uint32_t>(crc32(0L, &png[12], 4 + 13)));
    return png;
}

// The PNG with one byte flipped at `offset`, its CRC left as it was.
std::vector<uint8_t> damagedAt(std::vector<uint8_t> png, size_t offset) {
    png[offset] ^= 0x01;
    return png;
}

// The PNG's signature and header, then a data chunk stating far more bytes than follow.
std::vector<uint8_t> withOverlongChunk(const std::vector<uint8_t>& png) {
    std::vector<uint8_t> bytes(png.begin(), png.begin() + 33);
    const uint8_t chunk[12] = {0x7f, 0xff, 0xff, 0xf0, 'I', 'D', 'A', 'T', 1, 2, 3, 4};
    bytes.insert(bytes.end(), chunk, chunk + sizeof chunk);
    return bytes;
}

}  // namespace

TEST(Image, OnlyPngsDecode) {
    const std::string path = render_fixtures::writePng(
        "decode.png", 4, 3, [](int x, int y) { return engine::Color4B(200, x * 10, y * 10, 255); });
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    ASSERT_FALSE(png.empty());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool decodes;
        const char* reason = "";
    } cases[] = {
        {"a PNG", png, true},
        // stb_image 2.27 would memcpy into a null buffer here (found by fuzzing).
        {"a PNG with an empty data chunk first", withEmptyDataChunk(png), true},
        {"a PNG cut inside its data", std::vector<uint8_t>(png.begin(), png.begin() + 45), false,
         "a chunk runs past the end"},
        {"a PNG without its end chunk", std::vector<uint8_t>(png.begin(), png.end() - 12), false,
         "ends before its IEND"},
        // stb_image would grow its buffer to the stated length first (found by fuzzing).
        {"a PNG stating a 2 GB chunk", withOverlongChunk(png), false, "a chunk runs past the end"},
        {"a PNG with a damaged header", damagedAt(png, 8 + 8 + 5), false,
         "the CRC of chunk IHDR does not match"},
        {"a PNG with a damaged header CRC", damagedAt(png, 8 + 8 + 13), false,
         "the CRC of chunk IHDR does not match"},
        {"a PNG with damaged data", damagedAt(png, 33 + 8 + 2), false,
         "the CRC of chunk IDAT does not match"},
        {"a PNG with a damaged end chunk", damagedAt(png, png.size() - 1), false,
         "the CRC of chunk IEND does not match"},
        {"a PNG 8192 wide", withWidth(png, 8192), false},
        {"a PNG 8193 wide", withWidth(png, 8193), false, "larger than 8192 x 8192"},
        // Start of image, then a Huffman table whose code counts add up to more than 256
        // (found by fuzzing).
        {"a JPEG with an oversized Huffman table",
         {0xff, 0xd8, 0xff, 0xc4, 0x01, 0xd9, 0x00, 0xd4, 0xd9},
         false},
        {"the start of a JFIF JPEG",
         {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 'J',  'F',  'I',  'F',  0x00,
          0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0xff, 0xd9},
         false},
        {"text", {'h', 'e', 'l', 'l', 'o'}, false},
    };
    for (const Case& c : cases) {
        Image image;
        ::testing::internal::CaptureStderr();
        const bool decoded = image.initWithImageData(c.bytes.data(), c.bytes.size(), "pic.bin");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(decoded, c.decodes) << c.what;
        if (c.decodes) {
            EXPECT_EQ(image.getWidth(), 4) << c.what;
            EXPECT_EQ(image.getHeight(), 3) << c.what;
            const uint8_t* last = image.getData() + (3 * 4 - 1) * 4;
            EXPECT_EQ(last[0], 200) << c.what;
            EXPECT_EQ(last[1], 30) << c.what;
            EXPECT_EQ(last[2], 20) << c.what;
        } else {
            EXPECT_TRUE(image.isEmpty()) << c.what;
            EXPECT_NE(err.find("image pic.bin: cannot decode"), std::string::npos) << c.what;
            EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
        }
    }
}

// Names that open something other than a picture file: a folder (its reads throw inside the
// stream; a fuzzed effect texture name reached it), a name cut by a NUL byte, a missing file.
TEST(Image, FilesThatAreNoPictureFileAreRefused) {
    const std::string png = render_fixtures::writePng(
        "named.png", 2, 2, [](int, int) { return engine::Color4B(1, 2, 3, 255); });
    const std::string folder = render_fixtures::folder();
    const std::string withNul = folder + std::string("named.png\0tail", 14);
    for (const std::string& path : {folder, folder + "no_such.png", withNul}) {
        Image image;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(image.initWithImageFile(path)) << path;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot open the file"), std::string::npos) << err;
        EXPECT_TRUE(image.isEmpty());
    }
    Image image;
    EXPECT_TRUE(image.initWithImageFile(png));
    EXPECT_EQ(image.getWidth(), 2);
}

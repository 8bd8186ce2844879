// Picture decoding: PNGs decode into RGBA rows; anything else is refused with a line naming the
// file. JPEGs are refused before the JPEG decoder of stb_image 2.27 (which writes past its
// Huffman tables on a crafted file) can see them.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RenderFixtures.h"
#include "engine/renderer/Image.h"

using engine::Image;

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
    } cases[] = {
        {"a PNG", png, true},
        {"a PNG cut short", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), false},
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
        }
    }
}

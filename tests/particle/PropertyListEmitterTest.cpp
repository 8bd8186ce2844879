// Emitters configured from a property-list description, with the texture given inline as
// Base64 text of a gzip-compressed picture.
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "EmitterFixtures.h"
#include "engine/2d/PropertyList.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

namespace fxtest {
namespace {

// The packed bytes are turned into Base64 three at a time. A deflated gzip stream starts with 1F
// 8B 08, so the result always begins with "H4sI".
std::string gzipBase64(const std::vector<uint8_t>& data) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own;
    // with plain 15 the data would no longer be gzip.
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflate is called just once, with Z_FINISH, and returns Z_STREAM_END only if all output
    // fitted, so the buffer gets the upper bound for this stream.
    std::vector<uint8_t> packed(deflateBound(&z, data.size()) + 32);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // Cuts off the unused tail before encoding, since the loop below walks the whole vector.
    packed.resize(z.total_out);
    deflateEnd(&z);
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < packed.size(); i += 3) {
        // Up to three bytes form a 24-bit number, read out as four 6-bit digits. A last group of
        // the single byte 1F gives digits 7 and 48, "Hw", and two "=" complete the four
        // characters.
        uint32_t v = packed[i] << 16;
        if (i + 1 < packed.size()) v |= packed[i + 1] << 8;
        if (i + 2 < packed.size()) v |= packed[i + 2];
        out += digits[(v >> 18) & 63];
        out += digits[(v >> 12) & 63];
        out += i + 1 < packed.size() ? digits[(v >> 6) & 63] : '=';
        out += i + 2 < packed.size() ? digits[v & 63] : '=';
    }
    return out;
}

// The picture goes through a file because savePNG takes a path. The name is fixed, so each call
// reuses the same file in the temporary folder.
std::vector<uint8_t> pngBytes(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 200);
    const std::string path = ::testing::TempDir() + "zv_plist_particle.png";
    EXPECT_TRUE(engine::Image::savePNG(path, rgba.data(), width, height));
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
           "</dict></plist>\n";
}

std::string real(const char* key, double value) {
    return std::string("<key>") + key + "</key><real>" + std::to_string(value) + "</real>";
}

class PropertyListEmitter : public ParticleTest {};

TEST_F(PropertyListEmitter, ReadsSettingsAndAnInlineGzipTexture) {
    const std::string xml =
        plist(real("maxParticles", 40) + real("angle", 90) + real("duration", -1) +
              real("emitterType", 1) + real("maxRadius", 120) + real("minRadius", 10) +
              real("rotatePerSecond", 45) + real("particleLifespan", 2) + real("startColorRed", 1) +
              real("finishColorAlpha", 0.5) +
              "<key>blendFuncSource</key><integer>770</integer>"
              "<key>blendFuncDestination</key><integer>1</integer>"
              "<key>textureImageData</key><string>" +
              gzipBase64(pngBytes(4, 2)) + "</string>");
    engine::PlistValue root;
    ASSERT_TRUE(engine::parsePropertyListData(xml, "inline.plist", root));
    Effects fx;
    auto* e = ParticleSystemQuadExtend::create(&fx.m);
    ASSERT_TRUE(e->initWithDictionary(root));
    EXPECT_EQ(e->getTotalParticles(), 40);
    EXPECT_EQ(e->angle, 90);
    EXPECT_EQ(e->emitterMode, ParticleSystemExtend::MODE_RADIUS);
    EXPECT_EQ(e->startRadius, 120);
    EXPECT_EQ(e->endRadius, 10);
    // The description has no rate of its own: 40 particles over a lifespan of 2 give 20.
    EXPECT_EQ(e->emissionRate, 20);
    EXPECT_EQ(e->startColor.r, 1);
    EXPECT_EQ(e->endColor.a, 0.5f);
    EXPECT_TRUE(e->isBlendAdditive());
    ASSERT_TRUE(e->getTexture());
    // The sides differ, so swapped width and height would show here.
    EXPECT_EQ(e->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(e->getTexture()->getPixelsHigh(), 2);
    EXPECT_EQ(e->yCoordFlipped, 1);
}

TEST_F(PropertyListEmitter, RefusesAnUnknownModeAndDataThatIsNoPicture) {
    Effects fx;
    engine::PlistValue root;
    ASSERT_TRUE(engine::parsePropertyListData(
        plist(real("maxParticles", 5) + real("emitterType", 2)), "mode.plist", root));
    EXPECT_FALSE(ParticleSystemQuadExtend::create(&fx.m)->initWithDictionary(root));
    // Only the texture text is under test now, so this description leaves out emitterType.
    ASSERT_TRUE(engine::parsePropertyListData(
        plist(real("maxParticles", 5) + "<key>textureImageData</key><string>bm90IGd6aXA=</string>"),
        "data.plist", root));
    EXPECT_FALSE(ParticleSystemQuadExtend::create(&fx.m)->initWithDictionary(root));
}

}  // namespace
}  // namespace fxtest

// Property-list configuration of an emitter: the classic particle description (a dictionary of
// "maxParticles", "angle", colours, sizes, mode settings and a texture given as a file name or as
// Base64 text of a gzip-compressed picture). The effect file is what the game uses; this reads
// descriptions made by other tools.
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/2d/PropertyList.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "game/particle/ParticleSystemExtend.h"

namespace {

// Reads a number leniently, since tools write the same key as a number, a boolean or text. Text
// goes through strtof, so "12px" gives 12 and text that starts with no number gives 0, not the
// fallback. The fallback serves only a missing key or a value of another type, such as a nested
// dictionary.
float number(const engine::PlistValue& d, const char* key, float fallback = 0) {
    const engine::PlistValue* v = d.find(key);
    if (!v) return fallback;
    switch (v->type) {
        case engine::PlistValue::Type::INTEGER:
        case engine::PlistValue::Type::REAL:
            return static_cast<float>(v->number);
        case engine::PlistValue::Type::BOOLEAN:
            return v->boolean ? 1.f : 0.f;
        case engine::PlistValue::Type::STRING:
            return std::strtof(v->string.c_str(), nullptr);
        default:
            return fallback;
    }
}

int integer(const engine::PlistValue& d, const char* key, int fallback = 0) {
    float v = number(d, key, static_cast<float>(fallback));
    // Converting NaN or an out-of-range float to int is undefined, so both end in the fallback.
    // The bound of 2e9 lies just inside the int range of 2147483647. What passes is cut toward
    // zero: 12.7 gives 12.
    if (!(v == v) || v > 2e9f || v < -2e9f) return fallback;
    return static_cast<int>(v);
}

std::string text(const engine::PlistValue& d, const char* key) {
    const engine::PlistValue* v = d.find(key);
    return v && v->type == engine::PlistValue::Type::STRING ? v->string : std::string();
}

// Appends the decoded bytes to out, which is not cleared first. Any character outside the
// alphabet, apart from padding and white space, fails the whole text, and so does text that yields
// no byte.
bool decodeBase64(const std::string& in, std::vector<uint8_t>& out) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    uint32_t bits = 0;
    int count = 0;
    for (char c : in) {
        // Padding ends the data; whatever follows it is not looked at, and text without padding
        // decodes as well.
        if (c == '=') break;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int v = value(c);
        if (v < 0) return false;
        // Each character adds six bits, and a byte leaves as soon as eight are waiting. For "TW"
        // the values 19 and 22 make 1238 with count 12; count drops to 4 and 1238 >> 4 is 77, the
        // letter M. Older bits fall off the top of the unsigned word harmlessly, because at most
        // 12 bits are ever pending.
        bits = (bits << 6) | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<uint8_t>(bits >> count));
        }
    }
    return !out.empty();
}

// Inflates gzip or zlib data (the header says which).
bool inflateData(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    z_stream stream{};
    // 15 is the largest window, and adding 32 makes zlib detect the gzip or zlib header by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    int result = Z_OK;
    uint8_t chunk[16384];
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        // Truncated input ends here: with nothing left to read, inflate reports Z_BUF_ERROR
        // instead of looping on.
        if (result != Z_OK && result != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        // Past 64 MiB the loop stops with result still Z_OK if the stream has not ended, so the
        // function reports failure. This bounds the memory a small packed input can claim.
        if (out.size() > (64u << 20)) break;  // no picture of ours is that large
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

}  // namespace

bool ParticleSystemExtend::initWithFile(const std::string& file) {
    // Stored before parsing because initWithDictionary names this path in its log messages. It
    // stays set when loading fails.
    plistFile = engine::FileUtils::getInstance()->fullPathForFilename(file);
    engine::PlistValue root;
    if (plistFile.empty() || !engine::parsePropertyListFile(plistFile, root)) return false;
    if (!root.isDict()) {
        engine::log("particle: %s is not a dictionary", plistFile.c_str());
        return false;
    }
    // The slash is kept, so a texture name can be appended directly: "/a/b/fire.plist" gives
    // "/a/b/".
    size_t slash = plistFile.rfind('/');
    return initWithDictionary(root,
                              slash == std::string::npos ? "" : plistFile.substr(0, slash + 1));
}

// Fields are assigned as they are read, so a false return leaves the emitter partly configured.
// Missing numeric keys count as 0 unless a fallback is given.
bool ParticleSystemExtend::initWithDictionary(const engine::PlistValue& d,
                                              const std::string& dirname) {
    const std::string where = plistFile.empty() ? std::string("particle dictionary") : plistFile;
    if (!initWithTotalParticles(integer(d, "maxParticles"))) return false;
    configName = text(d, "configName");
    angle = number(d, "angle");
    angleVar = number(d, "angleVariance");
    duration = number(d, "duration");
    auto factor = [&](const char* key) {
        return configName.empty() ? integer(d, key) : static_cast<int>(number(d, key));
    };
    blendFunc.src = static_cast<uint32_t>(factor("blendFuncSource"));
    blendFunc.dst = static_cast<uint32_t>(factor("blendFuncDestination"));
    // Colour components are taken unscaled, as fractions where 1 is full; the frame step likewise
    // divides its 0 to 255 alpha line by 255.
    startColor = {number(d, "startColorRed"), number(d, "startColorGreen"),
                  number(d, "startColorBlue"), number(d, "startColorAlpha")};
    startColorVar = {number(d, "startColorVarianceRed"), number(d, "startColorVarianceGreen"),
                     number(d, "startColorVarianceBlue"), number(d, "startColorVarianceAlpha")};
    endColor = {number(d, "finishColorRed"), number(d, "finishColorGreen"),
                number(d, "finishColorBlue"), number(d, "finishColorAlpha")};
    endColorVar = {number(d, "finishColorVarianceRed"), number(d, "finishColorVarianceGreen"),
                   number(d, "finishColorVarianceBlue"), number(d, "finishColorVarianceAlpha")};
    startSize = number(d, "startParticleSize");
    startSizeVar = number(d, "startParticleSizeVariance");
    endSize = number(d, "finishParticleSize");
    endSizeVar = number(d, "finishParticleSizeVariance");
    setPosition(number(d, "sourcePositionx"), number(d, "sourcePositiony"));
    posVar = {number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey")};
    startSpin = number(d, "rotationStart");
    startSpinVar = number(d, "rotationStartVariance");
    endSpin = number(d, "rotationEnd");
    endSpinVar = number(d, "rotationEndVariance");
    // A missing key gives 0, gravity mode. Only the chosen mode's fields are assigned below; the
    // other mode's keep their values.
    emitterMode = integer(d, "emitterType");
    if (emitterMode == MODE_GRAVITY) {
        gravity = {number(d, "gravityx"), number(d, "gravityy")};
        speed = number(d, "speed");
        speedVar = number(d, "speedVariance");
        radialAccel = number(d, "radialAcceleration");
        radialAccelVar = number(d, "radialAccelVariance");
        tangentialAccel = number(d, "tangentialAcceleration");
        tangentialAccelVar = number(d, "tangentialAccelVariance");
        rotationIsDir = number(d, "rotationIsDir") != 0;
    } else if (emitterMode == MODE_RADIUS) {
        // Particles start at the maximum radius and head for the minimum one.
        startRadius = number(d, "maxRadius");
        startRadiusVar = number(d, "maxRadiusVariance");
        endRadius = number(d, "minRadius");
        endRadiusVar = number(d, "minRadiusVariance");
        rotatePerSecond = number(d, "rotatePerSecond");
        rotatePerSecondVar = number(d, "rotatePerSecondVariance");
    } else {
        engine::log("particle: %s: emitterType %d is neither 0 (gravity) nor 1 (radius)",
                    where.c_str(), emitterMode);
        return false;
    }
    life = number(d, "particleLifespan");
    lifeVar = number(d, "particleLifespanVariance");
    // Spreads the full count over one lifespan: 200 particles living 2 seconds give 100 per
    // second. The test avoids dividing by zero.
    emissionRate = life > 0 ? static_cast<float>(totalParticles) / life : 0.f;

    opacityModifyRGB = false;
    engine::Texture2D* picture = nullptr;
    std::string file = text(d, "textureFileName");
    if (!file.empty()) {
        bool absolute = file[0] == '/';
        picture = engine::TextureCache::getInstance()->addImage(absolute ? file : dirname + file);
    }
    std::string data = text(d, "textureImageData");
    // The embedded picture is only a fallback, used when no file is named or the file gives no
    // texture.
    if (!picture && !data.empty()) {
        std::vector<uint8_t> packed, unpacked;
        engine::Image image;
        if (decodeBase64(data, packed) && inflateData(packed, unpacked) &&
            image.initWithImageData(unpacked.data(), unpacked.size(), where)) {
            auto* made = new engine::Texture2D();
            if (made->initWithImage(image)) picture = made;
            if (picture) setTexture(picture);
            // Drops the reference held since new, only after setTexture has had the chance to
            // install the picture. From here on the member is read instead of made, which may be
            // gone if its initialisation failed.
            made->release();
            picture = texture;
        } else {
            engine::log("particle: %s: textureImageData is not a gzip-compressed picture",
                        where.c_str());
        }
    }
    // The embedded picture is already installed, so this acts only for one from the cache.
    if (picture && picture != texture) setTexture(picture);
    if (!texture) {
        engine::log("particle: %s: no texture", where.c_str());
        return false;
    }
    // Motion is multiplied by this value, so the fallback must be 1: with 0, gravity-mode
    // particles would never move.
    yCoordFlipped = integer(d, "yCoordFlipped", 1);
    return true;
}

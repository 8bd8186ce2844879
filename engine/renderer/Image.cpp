#include "engine/renderer/Image.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>

#include "engine/base/Crc32.h"
#include "engine/base/Log.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
// PNG only: every picture we ship is a PNG, and the JPEG decoder of the stb_image we build
// against (2.27) writes past its Huffman tables on a crafted file.
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A chunk's type as text, with bytes other than letters shown in hex.
std::string chunkName(const uint8_t* type) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        const uint8_t c = type[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            name += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            name += hex;
        }
    }
    return name;
}

// Walks a PNG's chunks up to IEND before stb_image 2.27 sees them, for two of its faults: it
// copies an empty first data chunk (IDAT) into a buffer it has not allocated yet (memcpy from a
// null pointer), and it grows its data buffer to a chunk's stated length before checking that
// the file holds it (a 100-byte file can make it allocate 2 GB). Empty data chunks carry
// nothing, so they are dropped into `cleaned` (left empty when there is none); a chunk that runs
// past the end, or a file that ends before IEND, cannot decode and is refused with `problem` set,
// and so is a picture beyond kMaxSide (which would make stb allocate up to gigabytes). stb checks
// no chunk's CRC, so a damaged chunk is refused here, by its name.
bool checkPngChunks(const uint8_t* data, size_t size, std::vector<uint8_t>& cleaned,
                    std::string& problem) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return true;  // not a PNG
    std::vector<uint8_t> kept(data, data + 8);
    bool dropped = false;
    for (size_t at = 8;;) {
        if (size - at < 12) {
            problem = "the file ends before its IEND chunk";
            return false;
        }
        const uint32_t length = bigEndian32(data + at);
        if (length > size - at - 12) {
            problem = "a chunk runs past the end of the file";
            return false;
        }
        const uint8_t* type = data + at + 4;
        const size_t chunk = 12 + size_t(length);
        // The CRC covers the type and the data.
        const uint32_t crc = crc32(type, 4 + size_t(length));
        if (crc != bigEndian32(type + 4 + length)) {
            problem = "the CRC of chunk " + chunkName(type) + " does not match its data";
            return false;
        }
        if (at == 8 && std::memcmp(type, "IHDR", 4) == 0 && length >= 8) {
            const uint32_t width = bigEndian32(data + at + 8), height = bigEndian32(data + at + 12);
            if (width > Image::kMaxSide || height > Image::kMaxSide) {
                problem = "the picture is larger than 8192 x 8192";
                return false;
            }
        }
        if (length == 0 && std::memcmp(type, "IDAT", 4) == 0)
            dropped = true;
        else
            kept.insert(kept.end(), data + at, data + at + chunk);
        at += chunk;
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    if (dropped) cleaned = std::move(kept);
    return true;
}

}  // namespace

bool Image::initWithImageFile(const std::string& path) {
    // A name with a NUL byte would open a shorter one; a folder opens but its reads fail, and
    // the stream reports that by throwing.
    std::error_code error;
    if (path.find('\0') != std::string::npos || !std::filesystem::is_regular_file(path, error)) {
        log("image %s: cannot open the file (no such regular file)", path.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("image %s: cannot open the file", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        log("image %s: cannot read the file", path.c_str());
        return false;
    }
    return initWithImageData(bytes.data(), bytes.size(), path);
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& name) {
    _pixels.clear();
    _width = _height = 0;
    if (size == 0) {
        log("image %s: the file is empty", name.c_str());
        return false;
    }
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        log("image %s: the file is too large (%zu bytes)", name.c_str(), size);
        return false;
    }
    std::vector<uint8_t> cleaned;
    std::string problem;
    if (!checkPngChunks(data, size, cleaned, problem)) {
        log("image %s: cannot decode (%s)", name.c_str(), problem.c_str());
        return false;
    }
    if (!cleaned.empty()) {
        data = cleaned.data();
        size = cleaned.size();
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded =
        stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, STBI_rgb_alpha);
    if (!decoded) {
        const char* reason = stbi_failure_reason();
        log("image %s: cannot decode (%s)", name.c_str(),
            reason && *reason ? reason : "malformed data");
        return false;
    }
    _width = w;
    _height = h;
    _pixels.assign(decoded, decoded + static_cast<size_t>(w) * h * 4);
    stbi_image_free(decoded);
    return true;
}

void Image::premultiplyAlpha() {
    for (size_t i = 0; i + 3 < _pixels.size(); i += 4) {
        unsigned a = _pixels[i + 3];
        for (int c = 0; c < 3; ++c)
            _pixels[i + c] = static_cast<uint8_t>((_pixels[i + c] * a + 127) / 255);
    }
}

bool Image::savePNG(const std::string& path, const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) {
        log("png %s: nothing to write (%d x %d)", path.c_str(), width, height);
        return false;
    }
    std::string temp = path + ".part";
    if (!stbi_write_png(temp.c_str(), width, height, 4, rgba, width * 4)) {
        log("png %s: cannot write the file", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        log("png %s: cannot move the written file into place", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine

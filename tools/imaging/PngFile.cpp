/*
 * Encodes a picture to PNG in memory, then hands the finished bytes to writeFileAtomically, so an
 * encoding failure never touches the disk. The stb implementation macro must be defined in just
 * one source file of a program.
 */
#include "tools/imaging/PngFile.h"

#include <cstdint>
#include <vector>

#include "tools/imaging/OutputFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace tools {
namespace {

// Callback for stb: context is the vector given to the encoder. Appending keeps the bytes in order
// however many chunks arrive.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool writePng(const std::string& path, const Image& image, std::string& error) {
    if (image.empty()) {
        error = path + ": refusing to write an empty picture";
        return false;
    }
    std::vector<uint8_t> pixels = image.toRgba8();
    std::vector<uint8_t> encoded;
    // This is a global of stb, so it stays set for later encodes in the process.
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png_to_func(appendBytes, &encoded, image.width(), image.height(), 4,
                                pixels.data(), image.width() * 4)) {
        error = path + ": PNG encoding failed";
        return false;
    }
    return writeFileAtomically(path, encoded, error);
}

}  // namespace tools

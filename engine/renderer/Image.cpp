#include "engine/renderer/Image.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

bool Image::initWithImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("image %s: cannot open the file", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return initWithImageData(bytes.data(), bytes.size(), path);
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& name) {
    _pixels.clear();
    _width = _height = 0;
    if (size == 0) {
        log("image %s: the file is empty", name.c_str());
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded =
        stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, STBI_rgb_alpha);
    if (!decoded) {
        log("image %s: cannot decode (%s)", name.c_str(), stbi_failure_reason());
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

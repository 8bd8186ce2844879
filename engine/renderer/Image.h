// Decoded pictures in memory (8-bit RGBA rows, top row first) and PNG files in and out.
// Decoding and encoding go through stb_image and stb_image_write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
  public:
    // Decodes a PNG (or any format stb_image reads) into RGBA. On failure logs one line naming
    // the file and the reason and returns false; the image stays empty.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const uint8_t* data, size_t size, const std::string& nameForErrors);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const uint8_t* getData() const { return _pixels.data(); }
    uint8_t* getData() { return _pixels.data(); }
    bool isEmpty() const { return _pixels.empty(); }
    // Multiplies the colour channels by alpha, in place.
    void premultiplyAlpha();

    // Writes RGBA rows (top row first) as a PNG through a temporary file renamed into place, so
    // a failed write leaves no half-written file. Logs and returns false on failure.
    static bool savePNG(const std::string& path, const uint8_t* rgba, int width, int height);

  private:
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace engine

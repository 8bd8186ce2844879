// A picture the tools paint into: premultiplied float RGBA pixels, top row first, plus the
// colour helpers the painters share. Converted to 8-bit straight alpha only when written out.
#pragma once

#include <cstdint>
#include <vector>

namespace tools {

// A colour with straight (not premultiplied) alpha, every channel in [0, 1].
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with the given alpha.
Rgba hex(uint32_t rgb, float alpha = 1.0f);
// Linear blend from a (t = 0) to b (t = 1), alpha included.
Rgba mix(Rgba a, Rgba b, float t);
// Towards white (amount > 0) or black (amount < 0); alpha unchanged.
Rgba shade(Rgba c, float amount);
Rgba withAlpha(Rgba c, float alpha);
// Hue in turns [0, 1), saturation and value in [0, 1].
Rgba fromHsv(float hue, float saturation, float value);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float v);

class Image {
  public:
    Image() = default;
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Composites c over the pixel, weighted by coverage in [0, 1]; outside pixels are ignored.
    void blendOver(int x, int y, Rgba c, float coverage);
    // Premultiplied value of a pixel; transparent black outside the picture.
    Rgba premultiplied(int x, int y) const;
    void setPremultiplied(int x, int y, Rgba c);

    // Copies src so that its top-left pixel lands on (x, y), replacing what was there.
    void copyFrom(const Image& src, int x, int y);
    // Repeats the outermost pixels of the area (x, y, w, h) one pixel outwards, so that
    // filtered sampling at the border of a packed frame never reads its neighbour.
    void extrudeBorder(int x, int y, int w, int h);

    // 8-bit straight-alpha RGBA rows, top row first, as PNG wants them.
    std::vector<uint8_t> toRgba8() const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;  // premultiplied
};

}  // namespace tools

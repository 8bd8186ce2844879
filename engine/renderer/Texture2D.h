// A 2D texture on the GPU: RGBA pixels uploaded once (or updated in parts, for glyph atlases),
// with its size in pixels and its content size in points (pixels over the content scale factor).
// Pictures loaded from files have their alpha premultiplied into the colour and say so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Size.h"

namespace engine {

class Image;

class Texture2D : public Ref {
  public:
    // An empty texture (no GPU object until one of the init functions runs).
    Texture2D();
    ~Texture2D() override;

    // Loads and uploads a picture; premultiplies its alpha. Logs one line naming the file when it
    // is missing or cannot be decoded and returns false.
    bool initWithImageFile(const std::string& path);
    bool initWithImage(Image& image, bool premultiply = true);
    // Uploads RGBA rows (top row first), width x height pixels; data may be null (cleared).
    bool initWithData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha);
    // Replaces a rectangle of pixels (x, y from the top-left corner).
    void updateWithData(const uint8_t* rgba, int x, int y, int width, int height);

    // GL texture name; 0 when nothing has been uploaded (or there was no GL context).
    uint32_t getName() const { return _name; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSizeInPixels() const {
        return {static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)};
    }
    // In points.
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    // The file it came from ("" for textures made from data).
    const std::string& getPath() const { return _path; }

    // Linear filtering (the default) or nearest-pixel filtering.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    // After the GL context was lost and a new one is current: every live texture gets a new GL
    // name with the same pixels (files are read again, textures made from data keep a copy of
    // their pixels for this). The old names died with their context and are not deleted.
    static void recreateAll();
    // Textures alive in the process.
    static size_t liveCount();

  private:
    void upload(const uint8_t* rgba);
    void applyFilter();
    bool recreate();

    uint32_t _name = 0;
    bool _aliased = false;
    std::vector<uint8_t> _pixels;  // the uploaded pixels of a texture that has no file
    int _pixelsWide = 0, _pixelsHigh = 0;
    bool _premultipliedAlpha = false;
    std::string _path;
};

}  // namespace engine

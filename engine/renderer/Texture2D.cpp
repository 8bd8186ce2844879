/*
 * Turns decoded pictures or raw RGBA bytes into GL textures, and rebuilds them after the GL
 * context is lost. The init functions feed one another, from file to image to data, and end in
 * upload, which makes a GL name if there is none yet and fills it. A texture with a path is
 * restored by reading its file again; one without keeps a copy of its bytes in _pixels.
 * Construction and destruction add and remove the object in a mutex-guarded set, which recreateAll
 * copies and walks.
 */
#include "engine/renderer/Texture2D.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/renderer/ContentScale.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/Image.h"

namespace engine {

namespace {

// Every live texture, for recreateAll. Textures are made and dropped on the GL thread, but a
// loader thread may make one without a context, so the set has its own lock.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Built on first use, so a texture constructed during static initialisation still finds a ready
// set.
std::unordered_set<Texture2D*>& registry() {
    static std::unordered_set<Texture2D*> textures;
    return textures;
}

}  // namespace

Texture2D::Texture2D() {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().insert(this);
}

Texture2D::~Texture2D() {
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        registry().erase(this);
    }
    // Reached after the lock is dropped, so other threads do not wait on the GL call. Name 0 means
    // nothing was uploaded.
    if (_name) {
        GLuint name = _name;
        glDeleteTextures(1, &name);
    }
}

bool Texture2D::initWithImageFile(const std::string& path) {
    Image image;
    if (!image.initWithImageFile(path)) return false;
    // Must come before initWithImage: initWithData looks at _path to decide whether to keep a copy
    // of the pixels. A failed decode returns earlier and leaves the old path.
    _path = path;
    return initWithImage(image, true);
}

bool Texture2D::initWithImage(Image& image, bool premultiply) {
    if (image.isEmpty()) {
        log("texture %s: the image is empty", _path.c_str());
        return false;
    }
    if (premultiply) image.premultiplyAlpha();
    return initWithData(image.getData(), image.getWidth(), image.getHeight(), premultiply);
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha) {
    if (width <= 0 || height <= 0) {
        log("texture %s: invalid size %d x %d", _path.c_str(), width, height);
        return false;
    }
    _pixelsWide = width;
    _pixelsHigh = height;
    _premultipliedAlpha = premultipliedAlpha;
    if (_path.empty()) {
        // The cast makes the product a size_t instead of an int; 256 x 256 pixels take 262144
        // bytes. Null data gives zeros, so updateWithData has a buffer to patch.
        const size_t bytes = static_cast<size_t>(width) * height * 4;
        if (rgba)
            _pixels.assign(rgba, rgba + bytes);
        else
            _pixels.assign(bytes, 0);
    }
    upload(rgba);
    return true;
}

// Reads _pixelsWide and _pixelsHigh, so callers set them first. An existing name is reused and its
// storage replaced.
void Texture2D::upload(const uint8_t* rgba) {
    if (!_name) {
        GLuint name = 0;
        glGenTextures(1, &name);
        _name = name;
    }
    if (!_name) return;  // no GL context: the texture keeps its size for layout only
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _pixelsWide, _pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba);
    // Needed on each upload: a new name starts with a mipmapped minifying filter, and with only
    // level 0 supplied it would be incomplete. It also restores the _aliased choice after a
    // context loss.
    applyFilter();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture2D::updateWithData(const uint8_t* rgba, int x, int y, int width, int height) {
    // A rectangle that sticks out of the texture is ignored as a whole, not clipped.
    if (!rgba || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > _pixelsWide ||
        y + height > _pixelsHigh)
        return;
    if (!_pixels.empty()) {
        for (int row = 0; row < height; ++row) {
            // Source rows are packed at the rectangle's width, target rows at the texture's. With
            // x = 10, y = 2 in a texture 100 wide, row 0 lands at byte (2 * 100 + 10) * 4 = 840.
            const uint8_t* from = rgba + static_cast<size_t>(row) * width * 4;
            std::copy(from, from + static_cast<size_t>(width) * 4,
                      _pixels.begin() + (static_cast<size_t>(y + row) * _pixelsWide + x) * 4);
        }
    }
    if (!_name) return;
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

Size Texture2D::getContentSize() const {
    // At a scale factor of 2, 200 pixels are 100 points.
    float f = getContentScaleFactor();
    return {_pixelsWide / f, _pixelsHigh / f};
}

void Texture2D::setAntiAliasTexParameters() {
    // Stored even without a GL name, so that a later upload applies it.
    _aliased = false;
    if (!_name) return;
    glBindTexture(GL_TEXTURE_2D, _name);
    applyFilter();
}

void Texture2D::setAliasTexParameters() {
    _aliased = true;
    if (!_name) return;
    glBindTexture(GL_TEXTURE_2D, _name);
    applyFilter();
}

// Acts on whichever texture is bound, so callers bind _name first.
void Texture2D::applyFilter() {
    const GLint filter = _aliased ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

bool Texture2D::recreate() {
    _name = 0;  // belonged to the lost context
    if (_pixelsWide <= 0 || _pixelsHigh <= 0) return true;
    if (!_pixels.empty() || _path.empty()) {
        upload(_pixels.empty() ? nullptr : _pixels.data());
        return true;
    }
    Image image;
    // The size has to match because upload passes the stored size to GL, which would read past the
    // end of a smaller picture.
    if (!image.initWithImageFile(_path) || image.getWidth() != _pixelsWide ||
        image.getHeight() != _pixelsHigh) {
        log("texture %s: cannot be read again after the GL context was lost", _path.c_str());
        upload(nullptr);  // a blank texture of the same size keeps the layout
        return false;
    }
    if (_premultipliedAlpha) image.premultiplyAlpha();
    upload(image.getData());
    return true;
}

void Texture2D::recreateAll() {
    // Works on a copy because the constructor and destructor take the same non-recursive mutex,
    // and file reads would otherwise hold it for long.
    std::vector<Texture2D*> textures;
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        textures.assign(registry().begin(), registry().end());
    }
    for (Texture2D* texture : textures) texture->recreate();
    glBindTexture(GL_TEXTURE_2D, 0);
}

size_t Texture2D::liveCount() {
    std::lock_guard<std::mutex> lock(registryMutex());
    return registry().size();
}

}  // namespace engine

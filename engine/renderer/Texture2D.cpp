#include "engine/renderer/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/renderer/ContentScale.h"
#include "engine/renderer/GL.h"
#include "engine/renderer/Image.h"

namespace engine {

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    if (_name) {
        GLuint name = _name;
        glDeleteTextures(1, &name);
    }
}

bool Texture2D::initWithImageFile(const std::string& path) {
    Image image;
    if (!image.initWithImageFile(path)) return false;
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
    upload(rgba);
    return true;
}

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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture2D::updateWithData(const uint8_t* rgba, int x, int y, int width, int height) {
    if (!_name || !rgba || width <= 0 || height <= 0) return;
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

Size Texture2D::getContentSize() const {
    float f = getContentScaleFactor();
    return {_pixelsWide / f, _pixelsHigh / f};
}

void Texture2D::setAntiAliasTexParameters() {
    if (!_name) return;
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void Texture2D::setAliasTexParameters() {
    if (!_name) return;
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

}  // namespace engine

/*
 * Shows a rectangle of a texture as one quad that is kept ready between draws. The initialisers
 * and the picture setters all end in setTextureRect, which stores the rectangle and the untrimmed
 * size and then rebuilds corners, texture coordinates and colours. Later changes rebuild just the
 * parts they affect, and draw submits the result. The sprite holds a reference to its texture,
 * sprite frame and program state. The texture also decides the blend function and whether colours
 * are premultiplied, so a change of texture has to go through updateBlendFunc.
 */
#include "engine/2d/Sprite.h"

#include <utility>

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/renderer/ContentScale.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

namespace {

// Shared end of the create functions: a sprite whose initialiser fails is deleted and null
// returned, otherwise it is handed to the autorelease pool, so a caller that keeps it must retain
// it.
template <typename Init>
Sprite* make(Sprite* sprite, Init init) {
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create() {
    return make(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make(new Sprite(),
                [&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite::Sprite() = default;

Sprite::~Sprite() {
    safeRelease(_spriteFrame);
    safeRelease(_texture);
    safeRelease(_programState);
}

// Goes straight to the three-argument overload, which accepts a null texture; the one-argument
// overload refuses it.
bool Sprite::init() {
    return initWithTexture(nullptr, Rect::ZERO, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        log("sprite: no texture to show");
        return false;
    }
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    // Runs once per sprite. Repeating Node::init or the anchor setting on a live sprite would
    // reset state that a second initialisation has to keep.
    if (!_nodeInitialised) {
        if (!Node::init()) return false;
        _nodeInitialised = true;
        setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    }
    // A program state set earlier through setGLProgramState also survives a second initialisation.
    if (!_programState) {
        _programState =
            GLProgramState::getOrCreateWithGLProgram(GLProgram::getBuiltinPositionTextureColor());
        safeRetain(_programState);
    }
    _flippedX = _flippedY = false;
    _unflippedOffset = Vec2::ZERO;
    safeRelease(_spriteFrame);
    Texture2D* keep = _texture;
    _texture = nullptr;
    // The new texture is retained before the old one is released. If both are the same object, the
    // opposite order could destroy it in between.
    safeRetain(texture);
    _texture = texture;
    safeRelease(keep);
    updateBlendFunc();
    // The rectangle's own size serves as the untrimmed size, so the picture fills the content box
    // without an offset.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("sprite: no sprite frame to show");
        return false;
    }
    // Sets up the node, program and texture with the trimmed rectangle; setSpriteFrame then adds
    // what only the frame knows, the trimming offset and the original size.
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // An unknown name leaves the current picture in place.
    if (frame) setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Retained before the release below, so that setting the current frame again cannot destroy
    // it.
    frame->retain();
    safeRelease(_spriteFrame);
    _spriteFrame = frame;
    _unflippedOffset = frame->getOffset();
    // Frames on the same texture skip this block, so a blend function set by hand survives
    // switching between frames of one sheet. A different texture replaces it with that texture's
    // default. Flips are kept in both cases.
    if (frame->getTexture() != _texture) {
        safeRetain(frame->getTexture());
        safeRelease(_texture);
        _texture = frame->getTexture();
        updateBlendFunc();
    }
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// Null is allowed: the size becomes zero and draw submits nothing. The sprite frame and its
// trimming offset are dropped, as they describe the former picture.
void Sprite::setTexture(Texture2D* texture) {
    if (texture != _texture) {
        safeRetain(texture);
        safeRelease(_texture);
        _texture = texture;
        updateBlendFunc();
    }
    safeRelease(_spriteFrame);
    _unflippedOffset = Vec2::ZERO;
    Size size = texture ? texture->getContentSize() : Size::ZERO;
    setTextureRect(Rect(0, 0, size.width, size.height), false, size);
}

// The rectangle and the untrimmed size must be stored before the rebuilds, which read them.
// Content size and untrimmed size are equal afterwards, so an earlier stretch is lost.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    _originalSize = untrimmedSize;
    Node::setContentSize(untrimmedSize);
    updateQuadVertices();
    updateQuadTexCoords();
    updateColor();
}

// Only the corners move. _originalSize stays as it was, and its ratio to the new size is the
// stretch.
void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    updateQuadVertices();
}

// Both rebuilds are needed: the texture coordinates mirror the picture, and the corners move a
// trimmed picture to the mirrored side of its box.
void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    updateQuadVertices();
    updateQuadTexCoords();
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    updateQuadVertices();
    updateQuadTexCoords();
}

// Null is ignored, so an initialised sprite keeps a program state to draw with.
void Sprite::setGLProgramState(GLProgramState* state) {
    if (!state || state == _programState) return;
    state->retain();
    safeRelease(_programState);
    _programState = state;
}

void Sprite::updateBlendFunc() {
    // No texture counts as premultiplied. Colour and blend function must agree: premultiplied
    // textures need vertex colours already scaled by opacity, others need them unscaled.
    bool premultiplied = !_texture || _texture->hasPremultipliedAlpha();
    _blendFunc =
        premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _opacityModifyRGB = premultiplied;
    updateColor();
}

// Node-space corners: the kept part of the picture placed by its trimming offset inside the
// untrimmed size, all stretched by content size / untrimmed size.
void Sprite::updateQuadVertices() {
    const Size& content = getContentSize();
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Guards the divisions below; with an empty picture all corners collapse to the origin.
    if (_originalSize.width > 0 && _originalSize.height > 0) {
        float sx = content.width / _originalSize.width;
        float sy = content.height / _originalSize.height;
        Vec2 offset = _unflippedOffset;
        if (_flippedX) offset.x = -offset.x;
        if (_flippedY) offset.y = -offset.y;
        // The offset runs from the centre of the untrimmed box to the centre of the kept part. For
        // a 100-wide original, 60 kept, offset 10 and content width 200, sx is 2, x1 = (10 + 20) *
        // 2 = 60 and x2 = 60 + 120 = 180. Flipped, the offset is -10 and the span is 20 to 140,
        // the mirror image within 200.
        x1 = (offset.x + (_originalSize.width - _rect.size.width) / 2) * sx;
        y1 = (offset.y + (_originalSize.height - _rect.size.height) / 2) * sy;
        x2 = x1 + _rect.size.width * sx;
        y2 = y1 + _rect.size.height * sy;
    }
    _quad.bl.vertices = {x1, y1, 0};
    _quad.br.vertices = {x2, y1, 0};
    _quad.tl.vertices = {x1, y2, 0};
    _quad.tr.vertices = {x2, y2, 0};
}

void Sprite::updateQuadTexCoords() {
    if (!_texture || _texture->getPixelsWide() <= 0 || _texture->getPixelsHigh() <= 0) {
        _quad.tl.texCoords = _quad.tr.texCoords = _quad.bl.texCoords = _quad.br.texCoords = {};
        return;
    }
    // Converts the rectangle from points to texture pixels: at factor 2, a width of 30 points
    // covers 60 pixels.
    const float f = getContentScaleFactor();
    const float W = static_cast<float>(_texture->getPixelsWide());
    const float H = static_cast<float>(_texture->getPixelsHigh());
    const float x = _rect.origin.x * f, y = _rect.origin.y * f;
    const float w = _rect.size.width * f, h = _rect.size.height * f;
    // _rect.size is that of the upright picture, so the region in the texture is h wide and w
    // tall. At factor 1, a 30 x 50 picture at (10, 20) in a 100 x 200 texture has left 0.1, right
    // 0.6, top 0.1 and bottom 0.25, and its top left corner samples (0.6, 0.1).
    if (_rectRotated) {
        // Stored turned clockwise: the picture's top edge runs down the region's right side.
        float left = x / W, right = (x + h) / W, top = y / H, bottom = (y + w) / H;
        _quad.tl.texCoords = {right, top};
        _quad.tr.texCoords = {right, bottom};
        _quad.bl.texCoords = {left, top};
        _quad.br.texCoords = {left, bottom};
    } else {
        float left = x / W, right = (x + w) / W, top = y / H, bottom = (y + h) / H;
        _quad.tl.texCoords = {left, top};
        _quad.tr.texCoords = {right, top};
        _quad.bl.texCoords = {left, bottom};
        _quad.br.texCoords = {right, bottom};
    }
    // Swapped after the rotation is resolved, so a flip follows the picture's own axes however it
    // is stored. With both flips the swaps add up to a half turn.
    if (_flippedX) {
        std::swap(_quad.tl.texCoords, _quad.tr.texCoords);
        std::swap(_quad.bl.texCoords, _quad.br.texCoords);
    }
    if (_flippedY) {
        std::swap(_quad.tl.texCoords, _quad.bl.texCoords);
        std::swap(_quad.tr.texCoords, _quad.br.texCoords);
    }
}

void Sprite::updateColor() {
    const Color3B& c = getDisplayedColor();
    uint8_t a = getDisplayedOpacity();
    Color4B color(c, a);
    if (_opacityModifyRGB) {
        // The product is computed as int, so it cannot overflow a byte before the division: 200 at
        // opacity 128 gives 25600 / 255 = 100.
        color.r = static_cast<uint8_t>(c.r * a / 255);
        color.g = static_cast<uint8_t>(c.g * a / 255);
        color.b = static_cast<uint8_t>(c.b * a / 255);
    }
    _quad.tl.colors = _quad.tr.colors = _quad.bl.colors = _quad.br.colors = color;
}

// Holds until updateBlendFunc next runs, which sets the flag from the texture again.
void Sprite::setOpacityModifyRGB(bool value) {
    _opacityModifyRGB = value;
    updateColor();
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // An empty sprite is a valid state, so it is skipped without a log message.
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    _quadCommand.init(_globalZOrder, _texture, _programState, _blendFunc, &_quad, 1, transform,
                      flags);
    renderer->addCommand(&_quadCommand);
}

}  // namespace engine

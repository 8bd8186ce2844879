/*
 * Makes autoreleased frames that each hold a reference on their texture until destroyed, and
 * converts a frame's rectangle from points back to pixels.
 */
#include "engine/2d/SpriteFrame.h"

#include "engine/renderer/ContentScale.h"
#include "engine/renderer/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->_texture = texture;
    safeRetain(texture);
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // An upright, untrimmed picture: zero offset, and an original size equal to the rectangle's.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame::~SpriteFrame() {
    safeRelease(_texture);
}

Rect SpriteFrame::getRectInPixels() const {
    // At a scale factor of 2, 15 x 20 points become 30 x 40 pixels.
    float f = getContentScaleFactor();
    return {_rect.origin * f, _rect.size * f};
}

}  // namespace engine

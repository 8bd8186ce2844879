// One picture inside a texture: its rectangle, whether it is stored turned, and the trimming
// (offset of the kept part and the size of the untrimmed picture). Sizes in points.
//
// A rotated frame is stored turned 90 degrees clockwise: its rectangle keeps the picture's
// upright width and height, while in the texture it covers height x width pixels from the
// rectangle's top-left corner.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
  public:
    // rect: top-left origin in the texture, upright size. offset: centre of the kept part from
    // the centre of the untrimmed picture (y up). originalSize: the untrimmed picture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    Rect getRectInPixels() const;
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

  private:
    SpriteFrame() = default;

    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine

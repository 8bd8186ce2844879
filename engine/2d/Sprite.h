// A node that shows a picture: a sprite frame of a sheet, or a rectangle of a texture, as one
// textured quad. The content size is the picture's untrimmed size; setting another content
// size stretches the picture over it. Anchor in the middle by default.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgramState;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
  public:
    // An empty sprite (no picture, size zero).
    static Sprite* create();
    // A picture file through the texture cache.
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (logged) when the sprite-frame cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    // The plain initialisation: clears the picture and the content size. Running it again on a
    // live sprite keeps its position, scale, rotation, colour, tag, z order, children and
    // running actions.
    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    virtual bool initWithFile(const std::string& filename);

    // Shows the frame and resets the content size to the frame's untrimmed size. An unknown
    // name is logged and changes nothing.
    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    // The whole texture becomes the picture.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // A rectangle of the texture in points (top-left origin); the content size becomes its size.
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    void setContentSize(const Size& size) override;
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setGLProgramState(GLProgramState* state);
    GLProgramState* getGLProgramState() const { return _programState; }

    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    // The quad in node space (for tests and tools).
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  protected:
    Sprite();
    void updateQuadVertices();
    void updateQuadTexCoords();
    // Rebuilds the vertex colours from the displayed colour and opacity.
    void updateColor() override;
    void updateBlendFunc();

    Texture2D* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    GLProgramState* _programState = nullptr;
    Rect _rect;  // in the texture, points, top-left origin
    bool _rectRotated = false;
    Vec2 _unflippedOffset;
    Size _originalSize;  // untrimmed picture; the content size stretches it
    bool _flippedX = false, _flippedY = false;
    bool _opacityModifyRGB = false;
    bool _nodeInitialised = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    V3F_C4B_T2F_Quad _quad;
    QuadCommand _quadCommand;
};

}  // namespace engine

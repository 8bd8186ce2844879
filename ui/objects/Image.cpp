/*
 * Turns an image item into engine nodes under the display node. A new item triggers a rebuild,
 * which drops the old pieces and ends in a placeholder box, nine slices or one stretched sprite.
 * The _sliced flag then tells a size change whether to lay out the slices again or stretch the
 * single piece. Every entry in _pieces holds a reference that clearPieces gives back.
 */
#include "ui/objects/Image.h"

#include <algorithm>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"
#include "ui/objects/DisplayNode.h"
#include "ui/package/PackageData.h"

namespace ui {

constexpr int SKIN_Z = -1;

Image* Image::create() {
    auto* i = new Image();
    i->autorelease();
    return i;
}

Image::~Image() {
    clearPieces();
}

void Image::setItem(const ItemDef* item) {
    // Compared by pointer, so setting the same item again rebuilds nothing. The item is not copied
    // and is read again at each slice layout, so it must stay alive while set.
    if (item == _item) return;
    _item = item;
    rebuild();
}

void Image::setColor(const engine::Color3B& color) {
    _color = color;
    for (engine::Node* piece : _pieces) {
        // The placeholder box is not a sprite and keeps its own colour; the stored tint is used by
        // the next rebuild.
        if (dynamic_cast<engine::Sprite*>(piece)) piece->setColor(color);
    }
}

void Image::clearPieces() {
    for (engine::Node* piece : _pieces) {
        // The reference held here keeps the piece alive through its removal, so the release must
        // come second.
        piece->removeFromParent();
        piece->release();
    }
    _pieces.clear();
}

void Image::onSizeChanged() {
    if (_sliced)
        layoutSlices();
    else if (!_pieces.empty())
        _pieces[0]->setContentSize(getSize());
}

void Image::rebuild() {
    clearPieces();
    _sliced = false;
    // Reset before the early returns, so an absent or missing picture reports no size.
    _sourceSize = {};
    if (!_item) return;
    engine::SpriteFrame* frame = nullptr;
    if (!_item->frame.empty()) {
        frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(_item->frame);
    }
    engine::Sprite* whole = nullptr;
    if (frame)
        whole = engine::Sprite::createWithSpriteFrame(frame);
    else if (_item->frame.empty())
        whole = engine::Sprite::create(_item->file);
    if (!whole) {
        engine::log("ui: image \"%s\": %s \"%s\" not found", _item->name.c_str(),
                    _item->frame.empty() ? "file" : "sprite frame",
                    _item->frame.empty() ? _item->file.c_str() : _item->frame.c_str());
        auto* box = engine::LayerColor::create({255, 0, 255, 110}, _width, _height);
        box->retain();
        _node->addChild(box, SKIN_Z);
        _pieces.push_back(box);
        return;
    }
    // Taken before the sprite is stretched to the object's size below.
    _sourceSize = whole->getContentSize();
    // Slicing cuts the frame's rectangle of the texture; a frame stored turned or trimmed
    // cannot be cut that way and is stretched instead.
    bool plain = !frame || (!frame->isRotated() && frame->getOffset() == engine::Vec2() &&
                            frame->getOriginalSize() == frame->getRect().size);
    if (_item->fill == ImageFill::Scale9 && plain && whole->getTexture()) {
        engine::Texture2D* texture = whole->getTexture();
        engine::Rect r = frame ? frame->getRect() : whole->getTextureRect();
        const float* s = _item->slice;  // left, top, right, bottom
        // Cut lines across the picture: width 100 with left 20 and right 30 gives 0, 20, 70, 100,
        // so columns of 20, 50 and 30.
        float xs[4] = {0, s[0], r.size.width - s[2], r.size.width};
        float ys[4] = {0, s[1], r.size.height - s[3], r.size.height};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Margins that overlap would give a negative middle: width 40 with 30 on both
                // sides makes it 10 - 30 = -20, clamped to 0.
                engine::Rect piece(r.origin.x + xs[col], r.origin.y + ys[row],
                                   std::max(0.f, xs[col + 1] - xs[col]),
                                   std::max(0.f, ys[row + 1] - ys[row]));
                engine::Sprite* sprite = engine::Sprite::createWithTexture(texture, piece);
                sprite->setAnchorPoint({0, 0});
                sprite->setColor(_color);
                sprite->retain();
                _node->addChild(sprite, SKIN_Z);
                // Stored row by row, since layoutSlices finds a slice at row * 3 + col.
                _pieces.push_back(sprite);
            }
        }
        _sliced = true;
        layoutSlices();
        return;
    }
    whole->setAnchorPoint({0, 0});
    whole->setPosition(0, 0);
    whole->setContentSize(getSize());
    whole->setColor(_color);
    whole->retain();
    _node->addChild(whole, SKIN_Z);
    _pieces.push_back(whole);
}

void Image::layoutSlices() {
    if (!_item || _pieces.size() != 9) return;
    const float* s = _item->slice;
    float left = s[0], right = s[2], top = s[1], bottom = s[3];
    // A box smaller than its corners shrinks the corners in proportion.
    if (left + right > _width && left + right > 0) {
        // Corners of 30 and 10 in a width of 20 give k = 0.5, so 15 and 5, with nothing left for
        // the middle.
        float k = _width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > _height && top + bottom > 0) {
        float k = _height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    float xs[4] = {0, left, _width - right, _width};
    // Rows run top-down in the texture; the node's y grows upward.
    float ys[4] = {_height, _height - top, bottom, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            engine::Node* piece = _pieces[row * 3 + col];
            // The ys values descend, so a row's height is the upper line minus the lower: height
            // 50, top 10, bottom 5 gives 50, 40, 5, 0 and rows of 10, 35 and 5.
            float w = xs[col + 1] - xs[col], h = ys[row] - ys[row + 1];
            piece->setVisible(w > 0 && h > 0);
            piece->setPosition(xs[col], ys[row + 1]);
            piece->setContentSize({std::max(0.f, w), std::max(0.f, h)});
        }
    }
}

}  // namespace ui

/*
 * Holds the changing pose of one skeleton over data it shares and never modifies. Resetting copies
 * the file's values into the bones and slots, animations then overwrite some of them, and
 * composing turns the local values into world transforms. Corners and bounds are computed from
 * those world transforms, so they show changed bone values only after the next composing.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>
#include <utility>

namespace skeleton {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    // Bones and slots use the same indexes as the data, which lets every method pair the two by
    // position.
    _bones.resize(_data->bones.size());
    _slots.resize(_data->slots.size());
    setToSetupPose();
}

void Skeleton::setToSetupPose() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        const BoneData& d = _data->bones[i];
        Bone& b = _bones[i];
        b.x = d.x;
        b.y = d.y;
        b.rotation = d.rotation;
        b.scaleX = d.scaleX;
        b.scaleY = d.scaleY;
    }
    for (size_t i = 0; i < _slots.size(); ++i) {
        _slots[i].color = _data->slots[i].color;
        _slots[i].attachment = _data->slots[i].setupAttachment;
    }
    updateWorldTransform();
}

void Skeleton::updateWorldTransform() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        Bone& b = _bones[i];
        Affine local = Affine::fromTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        const int parent = _data->bones[i].parent;
        // The parent's world transform must already be this pose's, which holds because parents
        // come earlier in the list. A parent at x 10 with scale 2 and a child at local x 3 put the
        // child at 16.
        b.world = parent < 0 ? local : _bones[static_cast<size_t>(parent)].world * local;
    }
}

const RegionAttachment* Skeleton::getAttachment(int slot) const {
    const int index = slotAt(slot).attachment;
    const SlotData& data = _data->slots[static_cast<size_t>(slot)];
    // An index past the end of the list counts as showing nothing, just like -1.
    if (index < 0 || static_cast<size_t>(index) >= data.attachments.size()) return nullptr;
    return &data.attachments[static_cast<size_t>(index)];
}

bool Skeleton::getAttachmentCorners(int slot, engine::Vec2 out[4]) const {
    const RegionAttachment* attachment = getAttachment(slot);
    if (!attachment) return false;
    const Affine& world = boneAt(_data->slots[static_cast<size_t>(slot)].bone).world;
    for (int k = 0; k < 4; ++k) out[k] = world.apply(attachment->corners[k]);
    return true;
}

engine::Rect Skeleton::getBounds() const {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    engine::Vec2 corners[4];
    for (size_t s = 0; s < _slots.size(); ++s) {
        if (!getAttachmentCorners(static_cast<int>(s), corners)) continue;
        for (const engine::Vec2& p : corners) {
            // The first corner seeds the box. Starting from zero instead would stretch a figure
            // lying at x 50 to 80 back to the origin.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return any ? engine::Rect(x0, y0, x1 - x0, y1 - y0) : engine::Rect::ZERO;
}

}  // namespace skeleton

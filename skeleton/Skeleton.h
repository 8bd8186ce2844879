// The running pose of one skeleton instance: each bone's local transform and its world
// transform (in skeleton space, which is the drawing node's own space), each slot's colour and
// shown attachment. Animations write the local values; updateWorldTransform() composes them.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Size.h"
#include "skeleton/Affine.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class Skeleton {
  public:
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        Affine world;  // bone space to skeleton space
    };
    struct Slot {
        engine::Color4F color;
        int attachment = -1;  // index into the slot data's attachments, -1 for none
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& getData() const { return *_data; }
    // Every bone and slot back to the values of the file, then the world transforms.
    void setToSetupPose();
    // Composes the world transforms parent first (bones are stored parents before children).
    void updateWorldTransform();

    Bone& boneAt(int index) { return _bones[static_cast<size_t>(index)]; }
    const Bone& boneAt(int index) const { return _bones[static_cast<size_t>(index)]; }
    Slot& slotAt(int index) { return _slots[static_cast<size_t>(index)]; }
    const Slot& slotAt(int index) const { return _slots[static_cast<size_t>(index)]; }
    size_t getBoneCount() const { return _bones.size(); }
    size_t getSlotCount() const { return _slots.size(); }

    // The shown attachment of a slot, or null.
    const RegionAttachment* getAttachment(int slot) const;
    // Corners of the slot's attachment in skeleton space (bottom-left, bottom-right, top-left,
    // top-right); false when the slot shows nothing.
    bool getAttachmentCorners(int slot, engine::Vec2 out[4]) const;
    // The axis-aligned box around every shown attachment, in skeleton space; Rect::ZERO when
    // nothing is shown. Uses the world transforms of the last updateWorldTransform().
    engine::Rect getBounds() const;

  private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
};

}  // namespace skeleton

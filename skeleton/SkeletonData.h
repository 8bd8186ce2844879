// The definition of a skeleton as loaded from its JSON file: bones in parent-first order,
// slots in drawing order with their region attachments, and the animations. Loaded once and
// never changed; every SkeletonAnimation made from it keeps its own pose.
// Lengths are in skeleton units (design pixels once multiplied by the load scale, which the
// loader has already applied); rotations in degrees, positive clockwise.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"

namespace skeleton {

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, or -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// A rectangle of the atlas placed in its bone's space: centred on (x, y), turned and scaled.
struct RegionAttachment {
    std::string name;
    std::string regionName;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    // Corners in bone space, in quad order bottom-left, bottom-right, top-left, top-right.
    engine::Vec2 corners[4];
    // Texture coordinates of the same corners (0..1, v down the texture).
    float u[4] = {}, v[4] = {};
};

enum class BlendMode { NORMAL, ADDITIVE };

struct SlotData {
    std::string name;
    int bone = 0;
    engine::Color4F color;  // straight alpha
    BlendMode blend = BlendMode::NORMAL;
    std::vector<RegionAttachment> attachments;
    int setupAttachment = -1;  // index into attachments, -1 shows nothing

    // Index of the attachment of that name, or -1.
    int findAttachment(const std::string& attachmentName) const;
};

struct SkeletonData {
    static constexpr int VERSION = 1;

    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Animation> animations;
    Atlas atlas;

    int findBone(const std::string& boneName) const;
    int findSlot(const std::string& slotName) const;
    // Null when there is no animation of that name.
    const Animation* findAnimation(const std::string& animationName) const;
};

}  // namespace skeleton

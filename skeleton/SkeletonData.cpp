/*
 * Finds attachments, bones, slots and animations by exact, case-sensitive name with a
 * front-to-back scan, so the first match wins.
 */
#include "skeleton/SkeletonData.h"

namespace skeleton {

int SlotData::findAttachment(const std::string& attachmentName) const {
    for (size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == attachmentName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findBone(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& slotName) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the animations vector itself, so adding an animation afterwards may leave
// it dangling; it lives no longer than this SkeletonData.
const Animation* SkeletonData::findAnimation(const std::string& animationName) const {
    for (const Animation& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

}  // namespace skeleton

/*
 * Finds animations, bones, slots and armatures by exact, case-sensitive name with a linear scan,
 * returning pointers into the vectors that hold only while those vectors are unchanged.
 */
#include "platform/skeletal/SkeletonData.h"

namespace engine::skeletal {

const SkeletonData::Animation* SkeletonData::Armature::findAnimation(const std::string& animationName) const {
    for (const Animation& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

// Gives an index and not a pointer: the reader calls this while still appending bones, which may
// move the elements.
int SkeletonData::Armature::findBone(const std::string& boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

int SkeletonData::Armature::findSlot(const std::string& slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return static_cast<int>(i);
    return -1;
}

const SkeletonData::Armature* SkeletonData::findArmature(const std::string& armatureName) const {
    for (const Armature& a : armatures)
        if (a.name == armatureName) return &a;
    return nullptr;
}

} // namespace engine::skeletal

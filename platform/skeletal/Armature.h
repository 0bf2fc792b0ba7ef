#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalBone.h"
#include "platform/skeletal/SkeletalSlot.h"
#include "platform/skeletal/SkeletonData.h"

namespace engine::skeletal {

class ArmatureDisplay;

// An armature built from its data: bones, slots and the animation
// controller. Owned by its display; it keeps its data alive, so removing the
// data from the factory leaves built armatures working.
class Armature {
public:
    Armature(ArmatureDisplay* display, std::shared_ptr<const SkeletonData> data, const SkeletonData::Armature* armature);
    ~Armature();
    Armature(const Armature&) = delete;
    Armature& operator=(const Armature&) = delete;

    const std::string& getName() const { return _armatureData->name; }
    float getFrameRate() const { return _armatureData->frameRate; }
    ArmatureDisplay* getDisplay() const { return _display; }
    Animation* getAnimation() const { return _animation.get(); }

    // First of that name, or nullptr.
    Slot* getSlot(const std::string& name) const;
    Bone* getBone(const std::string& name) const;
    std::vector<Slot*> getSlots() const;
    std::vector<Bone*> getBones() const;

    // Moves the animations by `dt` seconds, then hands the ends of plays to
    // the display's listeners, in order. The display's frame update calls it.
    void advanceTime(float dt);
    // Sets bones and slots to the playing clip's pose at its current time
    // (the setup pose without a clip), then places the slot displays.
    void applyPose();
    // Places every slot display on its bone again.
    void updateTransforms();

private:
    ArmatureDisplay* _display;
    std::shared_ptr<const SkeletonData> _data;
    const SkeletonData::Armature* _armatureData;
    std::vector<std::unique_ptr<Bone>> _bones;
    std::vector<std::unique_ptr<Slot>> _slots;
    std::unique_ptr<Animation> _animation;
};

} // namespace engine::skeletal

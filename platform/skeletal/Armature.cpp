#include "platform/skeletal/Armature.h"

#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/SkeletalEventObject.h"

namespace engine::skeletal {

Armature::Armature(ArmatureDisplay* display, std::shared_ptr<const SkeletonData> data,
                   const SkeletonData::Armature* armature)
    : _display(display), _data(std::move(data)), _armatureData(armature) {
    for (const SkeletonData::Bone& b : _armatureData->bones) {
        Bone* parent = b.parent >= 0 && static_cast<std::size_t>(b.parent) < _bones.size() ? _bones[b.parent].get() : nullptr;
        _bones.push_back(std::make_unique<Bone>(this, b, parent));
        _bones.back()->updateGlobal();
    }
    int order = 0;
    for (const SkeletonData::Slot& s : _armatureData->slots) {
        Bone* parent = s.parent >= 0 && static_cast<std::size_t>(s.parent) < _bones.size() ? _bones[s.parent].get() : nullptr;
        _slots.push_back(std::make_unique<Slot>(this, s.name, parent, order++));
    }
    _animation = std::make_unique<Animation>(_armatureData);
}

Armature::~Armature() = default;

Slot* Armature::getSlot(const std::string& name) const {
    for (const auto& s : _slots)
        if (s->getName() == name) return s.get();
    return nullptr;
}

Bone* Armature::getBone(const std::string& name) const {
    for (const auto& b : _bones)
        if (b->getName() == name) return b.get();
    return nullptr;
}

std::vector<Slot*> Armature::getSlots() const {
    std::vector<Slot*> out;
    for (const auto& s : _slots) out.push_back(s.get());
    return out;
}

std::vector<Bone*> Armature::getBones() const {
    std::vector<Bone*> out;
    for (const auto& b : _bones) out.push_back(b.get());
    return out;
}

void Armature::updateTransforms() {
    // Parents come first in the list, so one pass sets every bone.
    for (const auto& b : _bones) b->updateGlobal();
    for (const auto& s : _slots) s->updateDisplayTransform();
}

void Armature::advanceTime(float dt) {
    // A listener may drop the display's last reference, and the display owns
    // this armature.
    RefGuard keep(_display);
    std::vector<Animation::Event> events;
    _animation->advanceTime(dt, events);
    for (const Animation::Event& e : events) {
        // A listener may have disposed the display or started another
        // animation: the rest of this step's events are then stale.
        if (!_display || _display->isDisposed()) break;
        if (e.state->isInterrupted()) continue;
        EventObject ev;
        ev.type = e.type;
        ev.animationName = e.state->getName();
        ev.armature = this;
        ev.animationState = e.state.get();
        _display->dispatchDBEvent(&ev);
    }
}

} // namespace engine::skeletal

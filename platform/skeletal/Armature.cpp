/*
 * Builds the bones and slots of one armature from its data and poses them on every step.
 * advanceTime moves the animation and collects its events, applyPose resets everything to the
 * setup pose and lays the clip's timelines over it, and updateTransforms carries the result to the
 * bones and slot displays. Events go out last, so a listener sees the armature already in the pose
 * of this step.
 */
#include "platform/skeletal/Armature.h"

#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/skeletal/TimelineSampler.h"

namespace engine::skeletal {

Armature::Armature(ArmatureDisplay* display, std::shared_ptr<const SkeletonData> data,
                   const SkeletonData::Armature* armature)
    : _display(display), _data(std::move(data)), _armatureData(armature) {
    for (const SkeletonData::Bone& b : _armatureData->bones) {
        // Only bones built so far count as parents: an index that is negative, the bone's own or a
        // later one gives a null parent. This keeps parents ahead of their children in _bones,
        // which the single pass in updateTransforms depends on.
        Bone* parent = b.parent >= 0 && static_cast<std::size_t>(b.parent) < _bones.size() ? _bones[b.parent].get() : nullptr;
        _bones.push_back(std::make_unique<Bone>(this, b, parent));
        _bones.back()->updateGlobal();
    }
    int order = 0;
    for (const SkeletonData::Slot& s : _armatureData->slots) {
        // All bones exist by now, so any index within the bone list resolves; others leave the
        // slot without a parent.
        Bone* parent = s.parent >= 0 && static_cast<std::size_t>(s.parent) < _bones.size() ? _bones[s.parent].get() : nullptr;
        _slots.push_back(std::make_unique<Slot>(this, s, parent, order++));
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

// The pointers still belong to the armature and are valid only as long as it lives.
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

void Armature::applyPose() {
    // The controller keeps its last state after a stop or completion, so that clip goes on posing
    // the armature at the state's current time.
    const AnimationState* state = _animation->getLastAnimationState();
    const SkeletonData::Animation* clip = state ? _armatureData->findAnimation(state->getName()) : nullptr;
    // Timelines are sampled in frames, not seconds: 0.5 s at 24 frames per second is frame 12.
    const double frame = state ? static_cast<double>(state->getCurrentTime()) * _animation->getFrameRate() : 0;
    // A clip may have timelines for only some bones and slots. Without this reset, the others
    // would keep what the previous clip left on them.
    for (const auto& b : _bones) b->_pose = SkeletonData::Transform();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // The constructor makes one slot per data entry in the same order, so one index serves
        // both lists.
        const SkeletonData::Slot& setup = _armatureData->slots[i];
        _slots[i]->setAnimated(setup.displayIndex, setup.color);
    }
    if (clip) {
        using S = TimelineSampler;
        for (const SkeletonData::BoneTimeline& t : clip->bones) {
            if (t.bone < 0 || static_cast<std::size_t>(t.bone) >= _bones.size()) continue;
            SkeletonData::Transform& pose = _bones[static_cast<std::size_t>(t.bone)]->_pose;
            const S::Values move = S::sample(t.translate, frame, {0, 0, 0, 0});
            const S::Values turn = S::sample(t.rotate, frame, {0, 0, 0, 0});
            const S::Values size = S::sample(t.scale, frame, {1, 1, 0, 0});
            // Values are assigned, not added: if two timelines name the same bone, the later one
            // wins.
            pose.x = move[0];
            pose.y = move[1];
            pose.rotation = turn[0];
            pose.scaleX = size[0];
            pose.scaleY = size[1];
        }
        for (const SkeletonData::SlotTimeline& t : clip->slots) {
            if (t.slot < 0 || static_cast<std::size_t>(t.slot) >= _slots.size()) continue;
            Slot& slot = *_slots[static_cast<std::size_t>(t.slot)];
            const SkeletonData::Color& c = slot.getColor();
            const S::Values color = S::sample(t.color, frame, {c.alpha, c.red, c.green, c.blue});
            const S::Values shown = S::sample(t.display, frame, {static_cast<float>(slot.getDisplayIndex()), 0, 0, 0});
            // The sampled display index is a float and the cast drops its fraction, so 1.9 selects
            // display 1.
            slot.setAnimated(static_cast<int>(shown[0]), {color[0], color[1], color[2], color[3]});
        }
    }
    updateTransforms();
}

void Armature::advanceTime(float dt) {
    // A listener may drop the display's last reference, and the display owns
    // this armature.
    RefGuard keep(_display);
    std::vector<Animation::Event> events;
    _animation->advanceTime(dt, events);
    applyPose();
    for (const Animation::Event& e : events) {
        // A listener may have disposed the display or started another
        // animation: the rest of this step's events are then stale.
        if (!_display || _display->isDisposed()) break;
        // Only this play's events are dropped; those of other states in the list still go out.
        if (e.state->isInterrupted()) continue;
        // The event lives for one pass of the loop, so a listener must not keep its pointer.
        EventObject ev;
        ev.type = e.type;
        ev.animationName = e.state->getName();
        ev.armature = this;
        ev.animationState = e.state.get();
        _display->dispatchDBEvent(&ev);
    }
}

} // namespace engine::skeletal

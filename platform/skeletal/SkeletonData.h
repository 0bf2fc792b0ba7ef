#pragma once

#include <string>
#include <vector>

namespace engine::skeletal {

// One skeleton file ("<name>_ske.json") as the runtime uses it: armatures by
// name with their bones, slots (with the images of the default skin) and
// animations with their bone and slot timelines. Meshes, skew and colour
// offsets are not kept.
class SkeletonData {
public:
    static constexpr float DEFAULT_FRAME_RATE = 24.0f;

    // Setup pose of a bone relative to its parent, in the file's y-down space;
    // rotation in degrees, clockwise on screen.
    struct Transform {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    };
    struct Bone {
        std::string name;
        int parent = -1;  // index of an earlier bone, -1 for a root
        Transform transform;
    };
    // Colour multipliers, 0 to 1.
    struct Color {
        float alpha = 1, red = 1, green = 1, blue = 1;
    };
    // An image of the atlas shown by a slot, placed in its bone's space.
    struct Display {
        std::string name;
        Transform transform;
    };
    struct Slot {
        std::string name;
        int parent = -1;        // bone index, -1 when the bone is unknown
        int displayIndex = 0;   // into displays; -1 shows nothing
        Color color;
        std::vector<Display> displays;
    };
    // A key of a timeline: `value` from `position` (frames from the clip's
    // start) on, tweened towards the next key's value, or held until it.
    struct Key {
        double position = 0;
        bool tween = false;
        float easing = 0;  // 0 linear, (0, 1] easing out, [-1, 0) easing in, (1, 2] in and out
        float value[4] = {0, 0, 0, 0};
    };
    using Timeline = std::vector<Key>;  // positions never decrease
    // Values added to the bone's setup pose: x, y; degrees; scale factors x, y.
    struct BoneTimeline {
        int bone = -1;
        Timeline translate, rotate, scale;
    };
    // Colour as alpha, red, green, blue multipliers; the display index held.
    struct SlotTimeline {
        int slot = -1;
        Timeline color, display;
    };
    struct Animation {
        std::string name;
        double duration = 0;  // frames
        int playTimes = 1;    // 0: forever
        std::vector<BoneTimeline> bones;
        std::vector<SlotTimeline> slots;
    };
    struct Armature {
        std::string name;
        float frameRate = DEFAULT_FRAME_RATE;
        std::vector<Bone> bones;
        std::vector<Slot> slots;  // in drawing order
        std::vector<Animation> animations;

        // First entry of that name, or nullptr.
        const Animation* findAnimation(const std::string& animationName) const;
        int findBone(const std::string& boneName) const;
        int findSlot(const std::string& slotName) const;
    };

    std::string name;
    float frameRate = DEFAULT_FRAME_RATE;
    std::vector<Armature> armatures;

    const Armature* findArmature(const std::string& armatureName) const;
};

} // namespace engine::skeletal

#pragma once

#include <string>
#include <vector>

namespace engine::skeletal {

// One skeleton file ("<name>_ske.json") as the runtime uses it: armatures by
// name with their bones, slots and animation lengths. Drawing data (skins,
// meshes, timelines) is not kept: this runtime only times animations and
// places slot nodes on the setup pose.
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
    struct Slot {
        std::string name;
        int parent = -1;  // bone index, -1 when the bone is unknown
    };
    struct Animation {
        std::string name;
        double duration = 0;  // frames
        int playTimes = 1;    // 0: forever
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
    };

    std::string name;
    float frameRate = DEFAULT_FRAME_RATE;
    std::vector<Armature> armatures;

    const Armature* findArmature(const std::string& armatureName) const;
};

} // namespace engine::skeletal

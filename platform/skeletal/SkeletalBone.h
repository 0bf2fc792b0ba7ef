#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/skeletal/SkeletonData.h"

namespace engine::skeletal {

class Armature;

// A bone: its setup pose moved by the playing clip. The game can turn it on
// top of that; the slots it carries follow.
class Bone {
public:
    Bone(Armature* armature, const SkeletonData::Bone& data, Bone* parent);
    Bone(const Bone&) = delete;
    Bone& operator=(const Bone&) = delete;

    const std::string& getName() const { return _name; }
    Bone* getParent() const { return _parent; }
    Armature* getArmature() const { return _armature; }

    // Degrees, clockwise, added to the bone's own rotation; slot displays
    // move at once.
    void setOffsetRotation(float degrees);
    float getOffsetRotation() const { return _offsetRotation; }

    // What the playing clip adds to the setup pose (x, y and rotation added,
    // scales multiplied); zero and one without a clip.
    const SkeletonData::Transform& getAnimationPose() const { return _pose; }

    // Bone space to the armature display's node space (y up).
    const AffineTransform& getGlobalTransform() const { return _global; }
    // Origin of the bone in the armature display's node space.
    Vec2 getGlobalPosition() const { return {_global.tx, _global.ty}; }

    // A transform of the file's y-down space as one of the node tree's
    // (y up): a clockwise turn stays clockwise on screen.
    static AffineTransform toNodeSpace(const SkeletonData::Transform& t);

private:
    friend class Armature;
    void updateGlobal();

    Armature* _armature;
    Bone* _parent;
    std::string _name;
    SkeletonData::Transform _origin;
    SkeletonData::Transform _pose;
    float _offsetRotation = 0;
    AffineTransform _global;
};

} // namespace engine::skeletal

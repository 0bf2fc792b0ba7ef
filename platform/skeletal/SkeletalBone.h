#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/skeletal/SkeletonData.h"

namespace engine::skeletal {

class Armature;

// A bone of the setup pose. The game can turn it on top of its pose; the
// slots it carries follow.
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

    // Bone space to the armature display's node space (y up).
    const AffineTransform& getGlobalTransform() const { return _global; }
    // Origin of the bone in the armature display's node space.
    Vec2 getGlobalPosition() const { return {_global.tx, _global.ty}; }

private:
    friend class Armature;
    void updateGlobal();

    Armature* _armature;
    Bone* _parent;
    std::string _name;
    SkeletonData::Transform _origin;
    float _offsetRotation = 0;
    AffineTransform _global;
};

} // namespace engine::skeletal

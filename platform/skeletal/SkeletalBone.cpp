#include "platform/skeletal/SkeletalBone.h"

#include <cmath>

#include "platform/skeletal/Armature.h"

namespace engine::skeletal {

Bone::Bone(Armature* armature, const SkeletonData::Bone& data, Bone* parent)
    : _armature(armature), _parent(parent), _name(data.name), _origin(data.transform) {}

void Bone::setOffsetRotation(float degrees) {
    if (!std::isfinite(degrees) || degrees == _offsetRotation) return;
    _offsetRotation = degrees;
    _armature->updateTransforms();
}

void Bone::updateGlobal() {
    // The file's space is y-down; the node tree's is y-up. A clockwise turn
    // stays clockwise on screen.
    const float rad = -(_origin.rotation + _offsetRotation) * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform local;
    local.a = cs * _origin.scaleX;
    local.b = sn * _origin.scaleX;
    local.c = -sn * _origin.scaleY;
    local.d = cs * _origin.scaleY;
    local.tx = _origin.x;
    local.ty = -_origin.y;
    _global = _parent ? _parent->_global * local : local;
}

} // namespace engine::skeletal

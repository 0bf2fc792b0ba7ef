/*
 * Combines a bone's setup pose, the clip's pose and the game's offset into one matrix in y-up node
 * space. updateGlobal() multiplies by the parent's stored matrix, so a parent must be updated
 * before its children. A changed offset asks the armature to update its transforms at once.
 */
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
    SkeletonData::Transform t = _origin;
    t.x += _pose.x;
    t.y += _pose.y;
    t.rotation += _pose.rotation + _offsetRotation;
    t.scaleX *= _pose.scaleX;
    t.scaleY *= _pose.scaleY;
    const AffineTransform local = toNodeSpace(t);
    _global = _parent ? _parent->_global * local : local;
}

AffineTransform Bone::toNodeSpace(const SkeletonData::Transform& t) {
    // Negating the angle and y flips the axis: 90 degrees gives a = 0 and b = -1, an x axis
    // pointing down.
    const float rad = -t.rotation * 3.14159265358979323846f / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform m;
    m.a = cs * t.scaleX;
    m.b = sn * t.scaleX;
    m.c = -sn * t.scaleY;
    m.d = cs * t.scaleY;
    m.tx = t.x;
    m.ty = -t.y;
    return m;
}

} // namespace engine::skeletal

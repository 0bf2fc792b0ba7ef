#pragma once

#include "platform/scene/actions/Action.h"

namespace engine {

// A turn of the target about its vertical axis, seen head-on: the node's
// x scale follows cos(angle), angle going from angleZ to angleZ + deltaAngleZ
// (degrees). A turn from 0 to 90 narrows the node to nothing; from 90 to 180
// it widens again mirrored. Radius and the x angle of a camera orbit are
// kept for callers but do not change the picture: there is no 3D view here.
class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    static OrbitCamera* create(float duration, float angleZ, float deltaAngleZ);
    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);
    void startWithTarget(Node* target) override;
    void update(float t) override;

    float getAngleZ() const { return _angleZ; }
    float getDeltaAngleZ() const { return _deltaAngleZ; }
    float getRadius() const { return _radius; }
    float getDeltaRadius() const { return _deltaRadius; }
    float getAngleX() const { return _angleX; }
    float getDeltaAngleX() const { return _deltaAngleX; }

protected:
    OrbitCamera() = default;
    float _radius = 1, _deltaRadius = 0;
    float _angleZ = 0, _deltaAngleZ = 0;
    float _angleX = 0, _deltaAngleX = 0;
    // The x scale the node has when it faces the viewer (angle 0).
    float _faceScaleX = 1;
};

} // namespace engine

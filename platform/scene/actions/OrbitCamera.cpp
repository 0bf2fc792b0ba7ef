#include "platform/scene/actions/OrbitCamera.h"

#include <cmath>
#include <new>

#include "platform/scene/Node.h"

namespace engine {

namespace {
// Cosine of an angle in degrees, exact at the quarter turns so that a turn
// ending edge-on leaves a width of exactly 0 and a full face exactly 1.
float cosDegrees(float degrees) {
    double a = std::fmod(static_cast<double>(degrees), 360.0);
    if (a < 0) a += 360;
    if (a == 0) return 1;
    if (a == 90 || a == 270) return 0;
    if (a == 180) return -1;
    return static_cast<float>(std::cos(a * 3.14159265358979323846 / 180.0));
}
}  // namespace

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    auto* a = new (std::nothrow) OrbitCamera();
    if (a && a->initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

OrbitCamera* OrbitCamera::create(float duration, float angleZ, float deltaAngleZ) {
    return create(duration, 1, 0, angleZ, deltaAngleZ, 0, 0);
}

bool OrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                   float angleX, float deltaAngleX) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    return true;
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Work back from the current width to the face-on one. A node that starts
    // edge-on (the second half of a flip) has no width to go by: its height
    // scale stands in.
    const float c = cosDegrees(_angleZ);
    _faceScaleX = std::fabs(c) > 1e-3f ? target->getScaleX() / c : target->getScaleY();
}

void OrbitCamera::update(float t) {
    if (_target) _target->setScaleX(_faceScaleX * cosDegrees(_angleZ + _deltaAngleZ * t));
}

} // namespace engine

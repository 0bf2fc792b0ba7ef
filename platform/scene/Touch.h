#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace engine {

// One finger on the screen. Locations are design coordinates (origin bottom
// left). The event dispatcher holds one reference while the finger is down.
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    // The finger moved: the current location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    int _id;
    Vec2 _start, _previous, _location;
};

} // namespace engine

#pragma once

#include "platform/scene/actions/Action.h"

namespace engine {

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;

protected:
    Show() = default;
};

// Hides the target.
class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;

protected:
    Hide() = default;
};

} // namespace engine

#pragma once

#include "platform/scene/actions/Action.h"

namespace engine {

// Removes the target from its parent with cleanup, which stops its actions,
// this one's sequence included; the node lives on until the frame step ends.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float t) override;

protected:
    RemoveSelf() = default;
};

} // namespace engine

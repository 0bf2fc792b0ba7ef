#pragma once

#include "platform/scene/actions/Action.h"

namespace engine {

// Moves a progress timer's percentage from its value at the start to `to`.
// On any other node it does nothing.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float to);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;
    float _from = 0;
    float _to = 0;
};

} // namespace engine

#pragma once

#include "platform/scene/actions/Action.h"

namespace engine {

// Does nothing for a while: the pause between the steps of a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

protected:
    DelayTime() = default;
};

} // namespace engine

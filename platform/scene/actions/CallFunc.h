#pragma once

#include <functional>

#include "platform/scene/actions/Action.h"

namespace engine {

// Calls a function once, when its turn comes. The function may stop or
// remove anything, its own node and this action included.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> func);
    bool initWithFunction(std::function<void()> func);
    void update(float t) override;

protected:
    CallFunc() = default;
    std::function<void()> _func;
};

} // namespace engine

#pragma once

#include <concepts>
#include <cstddef>
#include <vector>

#include "platform/scene/actions/Action.h"
#include "platform/base/Ref.h"

namespace engine {

// Runs actions side by side; it lasts as long as the longest. Each action
// ends (update(1), then stop) when its own time is up. Null entries (a
// create() that failed) are left out.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest>
        requires(std::convertible_to<Rest, FiniteTimeAction*> && ...)
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t getActionCount() const { return _children.size(); }
    FiniteTimeAction* getActionAt(std::size_t i) const { return i < _children.size() ? _children[i].action.get() : nullptr; }

protected:
    Spawn() = default;

    struct Child {
        RefPtr<FiniteTimeAction> action;
        ActionInterval* interval;  // the same action when it is one, else null
        float duration;
        bool running;
    };
    std::vector<Child> _children;
    // Bumped by start and stop: a callback that stops or restarts this spawn
    // ends the update it was called from.
    unsigned _run = 0;
};

} // namespace engine

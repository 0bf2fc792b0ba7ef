#pragma once

#include <concepts>
#include <cstddef>
#include <vector>

#include "platform/scene/actions/Action.h"
#include "platform/base/Ref.h"

namespace engine {

// Runs actions one after the other; it lasts as long as all of them together.
// Within one frame step, time left over after an action ends goes on to the
// next ones: an action that ends gets update(1) exactly once, and instant
// actions fire once when their turn comes, even when a long step passes them.
// Null entries (a create() that failed) are left out.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest>
        requires(std::convertible_to<Rest, FiniteTimeAction*> && ...)
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t getActionCount() const { return _children.size(); }
    FiniteTimeAction* getActionAt(std::size_t i) const { return i < _children.size() ? _children[i].action.get() : nullptr; }

protected:
    Sequence() = default;

    struct Child {
        RefPtr<FiniteTimeAction> action;
        ActionInterval* interval;  // the same action when it is one, else null
        float start;
        float end;
    };
    std::vector<Child> _children;
    std::size_t _index = 0;  // the child running, or the next to start
    bool _childRunning = false;
    // Bumped by start and stop: a callback that stops or restarts this
    // sequence ends the update it was called from.
    unsigned _run = 0;
};

} // namespace engine

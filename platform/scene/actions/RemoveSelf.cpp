#include "platform/scene/actions/RemoveSelf.h"

#include <new>

#include "platform/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() {
    auto* a = new (std::nothrow) RemoveSelf();
    if (a) a->autorelease();
    return a;
}

void RemoveSelf::update(float) {
    // Cleanup stops this action and clears _target: work on a local.
    Node* target = _target;
    if (!target) return;
    RefGuard keep(target);
    target->removeFromParentAndCleanup(true);
}

} // namespace engine

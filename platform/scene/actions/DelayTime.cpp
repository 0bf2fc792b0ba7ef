/*
 * Creates an autoreleased interval that carries only a duration, or returns null when
 * initialisation fails.
 */
#include "platform/scene/actions/DelayTime.h"

#include <new>

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* a = new (std::nothrow) DelayTime();
    if (a && a->initWithDuration(duration)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

} // namespace engine

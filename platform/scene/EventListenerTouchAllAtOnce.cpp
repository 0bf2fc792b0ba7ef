/*
 * Makes all-at-once touch listeners, handed out autoreleased: keeping one takes a retain.
 */
#include "platform/scene/EventListenerTouchAllAtOnce.h"

#include <new>

namespace engine {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new (std::nothrow) EventListenerTouchAllAtOnce();
    if (l) l->autorelease();
    return l;
}

} // namespace engine

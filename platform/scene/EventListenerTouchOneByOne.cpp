/*
 * Makes one-by-one touch listeners, handed out autoreleased: keeping one takes a retain.
 */
#include "platform/scene/EventListenerTouchOneByOne.h"

#include <new>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new (std::nothrow) EventListenerTouchOneByOne();
    if (l) l->autorelease();
    return l;
}

} // namespace engine

/*
 * Makes key listeners, handed out autoreleased: keeping one takes a retain.
 */
#include "platform/scene/EventListenerKeyboard.h"

#include <new>

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new (std::nothrow) EventListenerKeyboard();
    if (l) l->autorelease();
    return l;
}

} // namespace engine

/*
 * Builds listeners for custom events: the constructor moves the name and callback into place, and
 * create returns an autoreleased object, so whoever keeps it must retain it.
 */
#include "platform/scene/EventListenerCustom.h"

#include <new>
#include <utility>

namespace engine {

EventListenerCustom::EventListenerCustom(std::string name, std::function<void(EventCustom*)> callback)
    : EventListener(Type::CUSTOM), _name(std::move(name)), _callback(std::move(callback)) {}

EventListenerCustom* EventListenerCustom::create(const std::string& name, std::function<void(EventCustom*)> callback) {
    auto* l = new (std::nothrow) EventListenerCustom(name, std::move(callback));
    if (l) l->autorelease();
    return l;
}

} // namespace engine

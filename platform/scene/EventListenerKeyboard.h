/*
 * Holds the key-down and key-up callbacks in public slots that start empty and are assigned after
 * create, which passes no callbacks in.
 */
#pragma once

#include <functional>

#include "platform/scene/EventKeyboard.h"
#include "platform/scene/EventListener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

protected:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

} // namespace engine

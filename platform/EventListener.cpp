/*
 * Defines the defaulted EventListener destructor outside the class body.
 */
#include "platform/EventListener.h"

namespace engine {

EventListener::~EventListener() = default;

} // namespace engine

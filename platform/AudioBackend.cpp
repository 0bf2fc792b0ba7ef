/*
 * Defines the defaulted AudioBackend destructor outside the class body.
 */
#include "platform/AudioBackend.h"

namespace engine {

AudioBackend::~AudioBackend() = default;

} // namespace engine

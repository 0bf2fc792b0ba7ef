/*
 * Gives the backend interface's virtual destructor its single out-of-line definition.
 */
#include "platform/audio/AudioBackend.h"

namespace engine {

AudioBackend::~AudioBackend() = default;

} // namespace engine

/*
 * Assigning a default-built level keeps the header's initialisers as the only defaults.
 */
#include "storage/Level.h"

namespace zone {

Level::~Level() = default;

void Level::reset() { *this = Level(); }

} // namespace zone

/*
 * Defines the abstract background's constructor and destructor, both with default behaviour.
 */
#include "scene/SceneBg.h"

SceneBg::SceneBg() = default;
SceneBg::~SceneBg() = default;

#pragma once

#include <string>

#include "tools/levelgen/Layout.h"
#include "tools/levelgen/LevelPlan.h"

namespace levelgen {

// The level document as compact JSON, members in the order the level editor
// writes them, so a generated level and an edited one read the same.
class LevelWriter {
public:
    static std::string write(const LevelPlan& plan, const Layout& layout);
};

} // namespace levelgen

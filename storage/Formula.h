#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zone {

// A named recipe: texts, each with a number (an item and its amount).
struct Formula {
    std::string name;
    std::vector<std::pair<std::string, int>> parts;
};

} // namespace zone

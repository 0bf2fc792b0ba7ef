#pragma once

#include <string>

// An item definition as the item table lists it.
struct ItemData {
    std::string id;
    std::string name;
    std::string desc;
    int price = 0;
};

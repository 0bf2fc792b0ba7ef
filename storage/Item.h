#pragma once

#include <string>

// A stock item: its amount, its state, its name and the free uses of a
// booster left today.
class Item {
public:
    Item() = default;
    Item(const Item&) = default;
    Item& operator=(const Item&) = default;
    virtual ~Item();

    virtual void reset();

    int amount = 0;
    int state = 0;
    std::string id;
    int free_amount = 0;
};

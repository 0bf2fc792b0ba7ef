/*
 * Returns a stock item's fields to their default-constructed values.
 */
#include "storage/Item.h"

Item::~Item() = default;

void Item::reset() {
    amount = 0;
    state = 0;
    id.clear();
    free_amount = 0;
}

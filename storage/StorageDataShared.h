#pragma once

#include <climits>
#include <string>

#include "core/DateTime.h"
#include "storage/ItemID.h"
#include "storage/Timer.h"

// What the save data's sources share: sums over stored numbers, the checks of
// a stored timer, progress in percent and the keys of indexed records.
namespace storagedata {

// Stored numbers may be anything: sums saturate instead of overflowing.
inline int add(int a, int b) {
    int s = 0;
    if (__builtin_add_overflow(a, b, &s)) return b > 0 ? INT_MAX : INT_MIN;
    return s;
}

inline int sub(int a, int b) {
    int s = 0;
    if (__builtin_sub_overflow(a, b, &s)) return b < 0 ? INT_MAX : INT_MIN;
    return s;
}

inline long addLong(long a, long b) {
    long s = 0;
    if (__builtin_add_overflow(a, b, &s)) return b > 0 ? LONG_MAX : LONG_MIN;
    return s;
}

inline bool validTimer(const zone::Timer& t) {
    return DateTime::isTimeValue(t.start) && DateTime::isTimeValue(t.current) && DateTime::isTimeValue(t.end);
}

// Whole seconds left; a damaged timer has run out.
inline long remaining(const zone::Timer& t) {
    return validTimer(t) ? static_cast<long>(t.end - t.current) : 0;
}

// Progress in percent, truncated, 0 to 100.
inline int percentOf(int amount, int target) {
    if (target <= 0) return 0;
    const float p = static_cast<float>(amount) * 100.0f / static_cast<float>(target);
    if (!(p > 0.0f)) return 0;
    return p >= 100.0f ? 100 : static_cast<int>(p);
}

inline std::string indexedKey(const char* prefix, int index) { return prefix + std::to_string(index); }

inline bool isBooster(ItemID id) { return id != ItemID::Gold && id != ItemID::Heart; }

} // namespace storagedata

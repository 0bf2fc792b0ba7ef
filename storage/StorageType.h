#pragma once

// The record-type numbers; each indexes the "key" array of the defaults for
// its store key. 2, 4 and 7 have no record.
enum class StorageType : int {
    DailyTask = 0,
    Lucky = 1,
    Reserved = 2,
    Player = 3,
    Supply = 5,
    SystemTime = 6,
    Level = 8,
    Christmas = 9,
    Challenge = 10,
};

inline constexpr int kStorageKeyCount = 11;

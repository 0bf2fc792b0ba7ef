#pragma once

// Statistics of the level being played; zeroed at every level start and
// reported at each win and skip.
struct GameInfo {
    static constexpr int kDefaultHard = 100;

    int star = 0;
    int reserved = 0;
    int hard = kDefaultHard;
    int passAmount = 0;
    // The level starts with one extra tray slot.
    bool addGrid = false;
    int addGridAmount = 0;
    int undoAmount = 0;
    int hintAmount = 0;
    int refreshAmount = 0;
    int reviveAmount = 0;
};

#pragma once

#include <string>

namespace zone {

// The level being played. Its number and text are not stored.
struct Level {
    Level() = default;
    Level(const Level&) = default;
    Level& operator=(const Level&) = default;
    virtual ~Level();

    // Number 0, state -1, text empty, every other field 0.
    virtual void reset();

    int id = 0;
    int state = -1;
    int star = 0;
    int real_star = 0;
    int shoot = 0;
    // Failed attempts at the current level.
    int fail = 0;
    std::string text;
    int score = 0;
};

} // namespace zone

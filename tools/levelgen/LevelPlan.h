#pragma once

#include <cstdint>

namespace levelgen {

// Documents 1 .. kLevelCount are shipped; the game maps every level number
// onto one of them.
constexpr int kLevelCount = 620;

enum class Shape { Pyramid, Diamond, Ring, Columns, Scattered, Wings, Cross };
constexpr int kShapeCount = 7;

const char* shapeName(Shape shape);

// What one level asks of the layout builder: the numbers of the difficulty
// curve and the seed that makes the level's variations repeatable.
struct LevelPlan {
    int level = 1;
    int tiles = 9;   // a multiple of three: the whole deck is dealt
    int layers = 2;  // wanted; the built layout may end up with fewer
    int types = 2;   // faces before the player's daily extras (up to 3 more)
    Shape shape = Shape::Pyramid;
    std::uint64_t seed = 0;

    static LevelPlan forLevel(int level);

    // The document's "score", half the level's target, for a given tile
    // count: a player who never keeps a combo going still earns one star
    // (33 %), one who keeps every match within the combo window earns three
    // (99 %).
    static int halfTarget(int tiles);
};

} // namespace levelgen

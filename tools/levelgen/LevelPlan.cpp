#include "tools/levelgen/LevelPlan.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

std::uint64_t mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Only + - * / and floor: correctly rounded everywhere, so the curve cannot
// differ between machines.
int nearestMultipleOf3(double v) { return 3 * static_cast<int>(std::floor(v / 3.0 + 0.5)); }
int nearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }

int isqrt(int n) {
    int r = 0;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

// The first four levels carry the tutorials (play, hint, shuffle, undo) and
// are set by hand.
struct Tutorial {
    int tiles, layers, types;
};
constexpr Tutorial kTutorials[] = {{9, 2, 2}, {12, 2, 2}, {15, 2, 3}, {18, 2, 3}};

// Every tenth level is a breather; inside a run of ten the load creeps up.
double sawtooth(int level) {
    int p = level % 10;
    return p == 0 ? 0.8 : 0.95 + 0.0125 * (p - 1);
}

Shape shapeFor(int level) {
    // Early levels are plain pyramids; later the shape changes from one level
    // to the next, never repeating the previous one.
    int shape = static_cast<int>(Shape::Pyramid);
    for (int l = 5; l <= level; ++l)
        shape = (shape + 1 + static_cast<int>(mix(0xC0FFEEull + static_cast<std::uint64_t>(l)) % (kShapeCount - 1))) %
                kShapeCount;
    return static_cast<Shape>(shape);
}

} // namespace

const char* shapeName(Shape shape) {
    switch (shape) {
    case Shape::Pyramid: return "pyramid";
    case Shape::Diamond: return "diamond";
    case Shape::Ring: return "ring";
    case Shape::Columns: return "columns";
    case Shape::Scattered: return "scattered";
    case Shape::Wings: return "wings";
    case Shape::Cross: return "cross";
    }
    return "?";
}

LevelPlan LevelPlan::forLevel(int level) {
    LevelPlan plan;
    plan.level = level;
    plan.seed = mix(0x1E7E15EEDull ^ (static_cast<std::uint64_t>(level) * 0x9E3779B97F4A7C15ull));
    if (level >= 1 && level <= 4) {
        const Tutorial& t = kTutorials[level - 1];
        plan.tiles = t.tiles;
        plan.layers = t.layers;
        plan.types = t.types;
        plan.shape = Shape::Pyramid;
        return plan;
    }

    const bool breather = level % 10 == 0;
    const double trendTiles = 226.0 - 19000.0 / (level + 86.0);
    plan.tiles = std::max(9, nearestMultipleOf3(trendTiles * sawtooth(level)));

    plan.shape = shapeFor(level);
    int layers = std::min(9, 2 + isqrt(level / 8));
    if (breather) layers -= 1;
    plan.layers = std::max(2, layers);

    int types = nearest(3.0 + 9.0 * (level - 5) / (level + 195.0));
    if (breather) types -= 1;
    plan.types = std::clamp(types, 3, plan.tiles / 3);
    return plan;
}

int LevelPlan::halfTarget(int tiles) {
    const long matches = (tiles + 2) / 3;
    long steady = 0;  // combo 1, 2, 3, 4, then 5 for every further match
    for (long m = 1; m <= matches; ++m) steady += 20 * std::min(m, 5L);
    const long slow = 20 * matches;
    // target = 2 x half; slow >= 33 % and steady >= 99 % of the target.
    const long bySlow = slow * 100 / (33 * 2);
    const long bySteady = steady * 100 / (99 * 2);
    long half = std::min(bySlow, bySteady);
    if (half >= 10) half -= half % 10;  // round numbers on the score bar
    return static_cast<int>(half);
}

} // namespace levelgen

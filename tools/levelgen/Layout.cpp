/*
 * Measures a layout and checks it against the level rules by comparing tiles pairwise with
 * overlap(), working everything out afresh from layers on each call.
 */
#include "tools/levelgen/Layout.h"

namespace levelgen {

int Layout::tileCount() const {
    int n = 0;
    for (const auto& l : layers) n += static_cast<int>(l.size());
    return n;
}

bool Layout::covered(int layer, const Tile& t) const {
    // Starts one layer up, so a tile never counts as covering itself and top-layer tiles come out
    // uncovered.
    for (std::size_t up = static_cast<std::size_t>(layer) + 1; up < layers.size(); ++up)
        for (const Tile& o : layers[up])
            if (overlap(t, o)) return true;
    return false;
}

int Layout::uncoveredCount() const {
    int n = 0;
    for (std::size_t k = 0; k < layers.size(); ++k)
        for (const Tile& t : layers[k])
            if (!covered(static_cast<int>(k), t)) ++n;
    return n;
}

const char* Layout::fault() const {
    if (layers.empty()) return "no layers";
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const auto& l = layers[k];
        if (l.empty()) return "empty layer";
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (l[i].x < kMinX || l[i].x > kMaxX || l[i].y < kMinY || l[i].y > kMaxY) return "tile outside the box";
            // Starting at i + 1 tests each pair once; two tiles on the same anchor also overlap.
            for (std::size_t j = i + 1; j < l.size(); ++j)
                if (overlap(l[i], l[j])) return "overlapping tiles in a layer";
            if (k > 0) {
                bool resting = false;
                // One shared cell is enough: a tile at (0,0) rests on one at (1,1), but not on one
                // at (2,0).
                for (const Tile& below : layers[k - 1]) resting = resting || overlap(l[i], below);
                if (!resting) return "tile resting on nothing";
            }
        }
    }
    return nullptr;
}

} // namespace levelgen

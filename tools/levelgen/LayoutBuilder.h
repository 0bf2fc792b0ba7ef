#pragma once

#include <vector>

#include "tools/levelgen/Layout.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/Rng.h"

namespace levelgen {

// Builds the tile layout of one level. Every shape is a height field over the
// board: layer k holds the lattice cells whose height clears the k-th
// threshold, so upper layers shrink towards the peaks and every tile rests on
// the layer below. The shape is grown until it holds the plan's tiles, then
// uncovered tiles are trimmed away until the count is exact.
class LayoutBuilder {
public:
    explicit LayoutBuilder(const LevelPlan& plan);

    // Never fails for a plan of up to several hundred tiles: when the shape
    // cannot hold them it gets more layers.
    Layout build();

private:
    struct Placed {
        int x, y;
        double h;  // height at the tile: orders the trim
    };
    using Stack = std::vector<std::vector<Placed>>;

    struct Bump {
        double u, v, r;
    };

    double height(double u, double v) const;
    void candidates(int layer, int layers, double scale, std::vector<Placed>& out) const;
    void columnCandidates(int layer, int shiftY, double scale, std::vector<Placed>& out) const;
    Stack stack(int layers, double scale) const;
    static int count(const Stack& s);
    static int openCount(const Stack& s);
    static bool evenAcross(const Stack& s);
    static bool covered(const Stack& s, std::size_t layer, const Placed& t);
    void trim(Stack& s, int excess, int needOpen) const;

    LevelPlan _plan;
    Rng _rng;
    double _aspect = 1.1;  // height of the shape relative to its width
    double _drop = 0.8;    // how far the thresholds climb by the top layer
    int _offsets = 0;      // how layers shift against each other
    int _baseX = 0, _baseY = 0;
    bool _mirrorX = true, _mirrorY = true;  // the shape is even across / up and down
    std::vector<Bump> _bumps;
    // Columns: the anchor columns of each stack and its relative length.
    std::vector<std::vector<int>> _columnXs;
    std::vector<double> _columnLengths;
    double _columnShrink = 1.0;
};

} // namespace levelgen

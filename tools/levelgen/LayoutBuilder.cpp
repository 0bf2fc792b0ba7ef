#include "tools/levelgen/LayoutBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace levelgen {

namespace {

int parity(int v) { return ((v % 2) + 2) % 2; }

// Column stacks: the anchor columns of each stack, one or two tiles wide.
const std::vector<std::vector<std::vector<int>>> kColumnSets = {
    {{-3}, {3}},
    {{-4}, {0}, {4}},
    {{-6}, {-2}, {2}, {6}},
    {{-6}, {-3}, {0}, {3}, {6}},
    {{-4, -2}, {2, 4}},
    {{-6, -4}, {-1, 1}, {4, 6}},
};

} // namespace

LayoutBuilder::LayoutBuilder(const LevelPlan& plan) : _plan(plan), _rng(plan.seed) {
    _aspect = _rng.range(1.0, 1.2);
    _drop = _rng.range(0.7, 0.9);
    _offsets = plan.level <= 4 ? 0 : _rng.below(5);
    _baseX = _rng.below(2);
    _baseY = _rng.below(2);

    if (plan.shape == Shape::Scattered) {
        // Mounds spread over a jittered grid so they cover the whole board;
        // more tiles, more mounds. Half the levels mirror them.
        const bool mirrored = _rng.below(2) == 0;
        _mirrorX = mirrored;
        _mirrorY = false;
        const int n = std::min(9, 3 + plan.tiles / 30);
        const int cols = n <= 4 ? 2 : 3, rows = (n + cols - 1) / cols;
        std::vector<int> slots;
        for (int i = 0; i < cols * rows; ++i) slots.push_back(i);
        for (std::size_t i = slots.size() - 1; i > 0; --i)
            std::swap(slots[i], slots[static_cast<std::size_t>(_rng.below(static_cast<int>(i) + 1))]);
        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
            const int c = slots[i] % cols, r = slots[i] / cols;
            double u = -0.8 + 1.6 * (c + _rng.range(0.25, 0.75)) / cols;
            const double v = -0.8 + 1.6 * (r + _rng.range(0.25, 0.75)) / rows;
            const double radius = _rng.range(0.32, 0.48);
            if (mirrored && u > 0) continue;  // its twin comes from the left half
            if (mirrored && u > -0.1) u = 0.0;
            _bumps.push_back({u, v, radius});
            if (mirrored && u < 0.0) _bumps.push_back({-u, v, radius});
        }
    }
    if (plan.shape == Shape::Columns) {
        // Stacks only shift along their length, so neighbouring stacks never touch.
        _offsets = _rng.below(3) == 0 ? 4 : 2;
        _columnShrink = _rng.range(1.0, 2.0);
    }
}

double LayoutBuilder::height(double u, double v) const {
    const double au = std::fabs(u), av = std::fabs(v);
    switch (_plan.shape) {
    case Shape::Pyramid: return 1.0 - std::max(au, av);
    case Shape::Diamond: return 1.0 - (au + av);
    case Shape::Ring: return 1.0 - std::fabs(std::sqrt(u * u + v * v) - 0.62) / 0.38;
    case Shape::Wings: {
        const double du = (au - 0.45) / 0.55, dv = v / 0.9;  // the lobes just meet in the middle
        return 1.0 - std::sqrt(du * du + dv * dv);
    }
    case Shape::Cross: return std::max(1.0 - std::max(au, av / 0.34), 1.0 - std::max(au / 0.34, av));
    case Shape::Scattered: {
        double h = -1.0;
        for (const Bump& b : _bumps) {
            const double du = u - b.u, dv = v - b.v;
            h = std::max(h, 1.0 - (du * du + dv * dv) / (b.r * b.r));
        }
        return h;
    }
    case Shape::Columns: break;  // see columnCandidates
    }
    return -1.0;
}

void LayoutBuilder::candidates(int layer, int layers, double scale, std::vector<Placed>& out) const {
    int ox = 0, oy = 0;
    switch (_offsets) {
    case 0: ox = oy = layer % 2; break;                      // diagonal half-cover
    case 1: ox = layer % 2; break;                           // bricks across
    case 2: oy = layer % 2; break;                           // bricks upwards
    case 3:                                                  // a slow turn
        ox = (layer % 4 == 1 || layer % 4 == 2) ? 1 : 0;
        oy = layer % 4 >= 2 ? 1 : 0;
        break;
    default: break;                                          // stacked straight
    }
    if (_plan.shape == Shape::Columns) {
        columnCandidates(layer, oy, scale, out);
        return;
    }
    const int px = parity(_baseX + ox), py = parity(_baseY + oy);
    const double threshold = _drop * layer / layers;
    for (int x = kMinX; x <= kMaxX; ++x) {
        if (parity(x) != px) continue;
        for (int y = kMinY; y <= kMaxY; ++y) {
            if (parity(y) != py) continue;
            const double h = height(x / scale, y / (scale * _aspect));
            if (h > threshold) out.push_back({x, y, h});
        }
    }
}

void LayoutBuilder::columnCandidates(int layer, int shiftY, double scale, std::vector<Placed>& out) const {
    const int py = parity(_baseY + shiftY);
    for (std::size_t i = 0; i < _columnXs.size(); ++i) {
        const double full = scale * _columnLengths[i];
        const double reach = full - _columnShrink * layer;
        for (int x : _columnXs[i])
            for (int y = kMinY; y <= kMaxY; ++y)
                if (parity(y) == py && std::abs(y) <= reach) out.push_back({x, y, 1.0 - std::abs(y) / (full + 1.0)});
    }
}

LayoutBuilder::Stack LayoutBuilder::stack(int layers, double scale) const {
    constexpr int w = kMaxX - kMinX + 1, h = kMaxY - kMinY + 1;
    auto index = [](int x, int y) { return static_cast<std::size_t>((x - kMinX) * h + (y - kMinY)); };
    std::vector<char> here(w * h, 0), under(w * h, 0);
    Stack s;
    std::vector<Placed> c;
    for (int k = 0; k < layers; ++k) {
        c.clear();
        candidates(k, layers, scale, c);
        std::sort(c.begin(), c.end(), [](const Placed& a, const Placed& b) {
            if (a.h != b.h) return a.h > b.h;
            if (std::abs(a.x) != std::abs(b.x)) return std::abs(a.x) < std::abs(b.x);
            if (std::abs(a.y) != std::abs(b.y)) return std::abs(a.y) < std::abs(b.y);
            return a.x != b.x ? a.x < b.x : a.y < b.y;
        });
        // Anchors of this layer and the one below on a grid: a tile is free
        // of its neighbours and resting when no anchor / some anchor of
        // the layer below lies within one cell.
        std::vector<Placed> layer;
        std::fill(here.begin(), here.end(), 0);
        for (const Placed& p : c) {
            bool free = true, resting = k == 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const int x = p.x + dx, y = p.y + dy;
                    if (x < kMinX || x > kMaxX || y < kMinY || y > kMaxY) continue;
                    free = free && !here[index(x, y)];
                    resting = resting || under[index(x, y)];
                }
            if (!free || !resting) continue;
            here[index(p.x, p.y)] = 1;
            layer.push_back(p);
        }
        under.swap(here);
        if (layer.empty()) break;
        s.push_back(std::move(layer));
    }
    return s;
}

int LayoutBuilder::openCount(const Stack& s) {
    int n = 0;
    for (std::size_t k = 0; k < s.size(); ++k)
        for (const Placed& p : s[k]) n += covered(s, k, p) ? 0 : 1;
    return n;
}

bool LayoutBuilder::evenAcross(const Stack& s) {
    for (const auto& layer : s)
        for (const Placed& p : layer) {
            bool twin = false;
            for (const Placed& q : layer) twin = twin || (q.x == -p.x && q.y == p.y);
            if (!twin) return false;
        }
    return true;
}

int LayoutBuilder::count(const Stack& s) {
    int n = 0;
    for (const auto& l : s) n += static_cast<int>(l.size());
    return n;
}

bool LayoutBuilder::covered(const Stack& s, std::size_t layer, const Placed& t) {
    for (std::size_t up = layer + 1; up < s.size(); ++up)
        for (const Placed& o : s[up])
            if (Layout::overlap({t.x, t.y}, {o.x, o.y})) return true;
    return false;
}

void LayoutBuilder::trim(Stack& s, int excess, int needOpen) const {
    // Only uncovered tiles go: nothing rests on them, so every remaining
    // tile still lies on the layer below and no layer in between empties.
    // While too few tiles are open, the tile that frees the most others goes
    // first; after that the lowest, so the outline erodes evenly. Mirror
    // images leave together so symmetric shapes stay symmetric.
    struct Ref {
        std::size_t layer;
        const Placed* p;
    };
    constexpr int w = kMaxX - kMinX + 1, h = kMaxY - kMinY + 1;
    const std::size_t none = static_cast<std::size_t>(-1);
    std::vector<Ref> all;
    std::vector<std::size_t> grid(s.size() * w * h, none);  // tile index by layer and anchor
    auto cell = [&](std::size_t layer, int x, int y) { return (layer * w + static_cast<std::size_t>(x - kMinX)) * h + static_cast<std::size_t>(y - kMinY); };
    for (std::size_t k = 0; k < s.size(); ++k)
        for (const Placed& p : s[k]) {
            grid[cell(k, p.x, p.y)] = all.size();
            all.push_back({k, &p});
        }
    const std::size_t n = all.size();
    std::vector<std::vector<std::size_t>> below(n);  // lower tiles each tile lies on
    std::vector<int> covers(n, 0);                   // higher tiles lying on each tile
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < all[i].layer; ++k)
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const int x = all[i].p->x + dx, y = all[i].p->y + dy;
                    if (x < kMinX || x > kMaxX || y < kMinY || y > kMaxY) continue;
                    const std::size_t j = grid[cell(k, x, y)];
                    if (j == none) continue;
                    below[i].push_back(j);
                    ++covers[j];
                }
    std::vector<bool> gone(n, false);
    std::vector<int> gains(n, -1);
    auto find = [&](std::size_t layer, int x, int y) {
        if (x < kMinX || x > kMaxX || y < kMinY || y > kMaxY) return n;
        const std::size_t i = grid[cell(layer, x, y)];
        return i != none && !gone[i] && covers[i] == 0 ? i : n;
    };
    std::vector<std::size_t> front;  // the uncovered tiles still there
    for (std::size_t i = 0; i < n; ++i)
        if (covers[i] == 0) front.push_back(i);
    auto remove = [&](std::size_t i) {
        gone[i] = true;
        front.erase(std::find(front.begin(), front.end(), i));
        for (std::size_t j : below[i])
            if (--covers[j] == 0) front.push_back(j);
        --excess;
    };

    while (excess > 0) {
        const bool opening = static_cast<int>(front.size()) < needOpen;
        for (std::size_t i : front) {
            int gain = 0;
            for (std::size_t j : below[i]) gain += covers[j] == 1 ? 1 : 0;
            gains[i] = gain;
        }
        auto first = [&](std::size_t i, std::size_t j) {
            const Placed &a = *all[i].p, &b = *all[j].p;
            if (opening && gains[i] != gains[j]) return gains[i] > gains[j];
            if (a.h != b.h) return opening ? a.h > b.h : a.h < b.h;
            if (all[i].layer != all[j].layer) return all[i].layer > all[j].layer;
            if (std::abs(a.x) != std::abs(b.x)) return std::abs(a.x) > std::abs(b.x);
            if (std::abs(a.y) != std::abs(b.y)) return std::abs(a.y) > std::abs(b.y);
            return a.x != b.x ? a.x < b.x : a.y < b.y;
        };
        const std::size_t c = *std::min_element(front.begin(), front.end(), first);
        if (!_mirrorX) {
            remove(c);
            continue;
        }
        const Placed& p = *all[c].p;
        std::vector<std::size_t> orbit{c};
        auto add = [&](int x, int y) {
            const std::size_t i = find(all[c].layer, x, y);
            if (i != n && std::find(orbit.begin(), orbit.end(), i) == orbit.end()) orbit.push_back(i);
        };
        add(-p.x, p.y);
        if (_mirrorY) {
            add(p.x, -p.y);
            add(-p.x, -p.y);
        }
        if (static_cast<int>(orbit.size()) <= excess) {
            for (std::size_t i : orbit) remove(i);
            continue;
        }
        if (orbit.size() > 1 && excess >= 2 && all[orbit[1]].p->y == p.y) {
            remove(orbit[0]);
            remove(orbit[1]);
            continue;
        }
        // A single tile left to take: one from the middle column keeps the
        // left and right halves equal.
        std::size_t middle = c;
        for (std::size_t i : front)
            if (all[i].p->x == 0 && (all[middle].p->x != 0 || first(i, middle))) middle = i;
        remove(middle);
    }

    Stack kept;
    for (std::size_t k = 0; k < s.size(); ++k) {
        std::vector<Placed> layer;
        for (std::size_t i = 0; i < n; ++i)
            if (!gone[i] && all[i].layer == k) layer.push_back(*all[i].p);
        if (!layer.empty()) kept.push_back(std::move(layer));
    }
    s = std::move(kept);
}

Layout LayoutBuilder::build() {
    const int want = _plan.tiles;
    std::vector<std::size_t> columnOrder;
    if (_plan.shape == Shape::Columns) {
        const std::size_t start = static_cast<std::size_t>(_rng.below(static_cast<int>(kColumnSets.size())));
        for (std::size_t i = 0; i < kColumnSets.size(); ++i) columnOrder.push_back((start + i) % kColumnSets.size());
    } else {
        columnOrder.push_back(0);
    }

    // The smallest scale that holds the tiles, then larger ones whose extra
    // tiles the trim takes away: the first that keeps enough tiles open at
    // the start, is even across and keeps nearly all its layers wins, else
    // the best of them. Column stacks try their other arrangements too.
    const int needOpen = std::max(4, (want * 3 + 19) / 20);  // 15 % of the tiles
    Stack best;
    int bestOpen = -1, bestRank = -1;
    bool good = false;
    for (std::size_t set : columnOrder) {
        if (_plan.shape == Shape::Columns) {
            _columnXs = kColumnSets[set];
            _columnLengths.clear();
            const double mid = (static_cast<double>(_columnXs.size()) - 1.0) / 2.0;
            const bool middleHigh = _rng.below(2) == 0;
            for (std::size_t i = 0; i < _columnXs.size(); ++i) {
                const double off = mid > 0 ? std::fabs(static_cast<double>(i) - mid) / mid : 0.0;
                _columnLengths.push_back(middleHigh ? 1.0 - 0.3 * off : 0.7 + 0.3 * off);
            }
        }
        // An odd count of tiles is even across only with tiles on the middle
        // column, which one of the two lattices lacks: try both. Deep plans
        // may give up a second layer rather than bury the board.
        for (int attempt = 0; attempt < 4 && !good; ++attempt) {
            if (attempt == 2 && !_mirrorX) break;
            if (attempt == 2) _baseX ^= 1;
            const int slack = 1 + attempt % 2;
            if (slack == 2 && _plan.layers < 6) continue;
            const int needLayers = std::max(2, _plan.layers - slack);
            bool found = false;
            for (int layers = _plan.layers; layers <= _plan.layers + 8 && !found; ++layers) {
                // Coarse steps up to the first scale that holds the tiles, then
                // fine steps from just below it, up to twice the tiles.
                double scale = 1.0;
                while (scale <= 14.0 && count(stack(layers, scale)) < want) scale += 1.0;
                scale = std::max(1.0, scale - 0.75);
                for (; scale <= 14.0 && !good; scale += 0.25) {
                    Stack s = stack(layers, scale);
                    if (count(s) < want) continue;
                    if (count(s) > want * 2) break;
                    trim(s, count(s) - want, needOpen);
                    if (static_cast<int>(s.size()) < needLayers) continue;
                    found = true;
                    // Enough open tiles and an even left and right; a few open
                    // tiles short still beats a lopsided board.
                    const int open = openCount(s);
                    const bool even = !_mirrorX || evenAcross(s);
                    const int rank = open >= needOpen && even ? 4
                                     : open * 20 >= needOpen * 17 && even ? 3
                                     : open >= needOpen ? 2
                                     : even ? 1 : 0;
                    if (rank > bestRank || (rank == bestRank && open > bestOpen)) {
                        bestRank = rank;
                        bestOpen = open;
                        best = std::move(s);
                        good = rank == 4;
                    }
                }
            }
        }
        if (good) break;
    }
    if (best.empty() && _plan.shape != Shape::Pyramid) {
        // A shape too thin for the plan: fall back on a plain pyramid.
        LevelPlan plain = _plan;
        plain.shape = Shape::Pyramid;
        return LayoutBuilder(plain).build();
    }

    Layout layout;
    for (const auto& l : best) {
        std::vector<Tile> tiles;
        for (const Placed& p : l) tiles.push_back({p.x, p.y});
        // Cell order, x then y, as the level editor writes it.
        std::sort(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        layout.layers.push_back(std::move(tiles));
    }
    return layout;
}

} // namespace levelgen

/*
 * Estimates how often a layout can be cleared by dealing random faces onto it and playing each
 * deal greedily. The layout is flattened once into a list of pieces, and each round plays on its
 * own copy. One generator runs through all rounds, so the deals vary yet repeat for the same seed.
 */
#include "tools/levelgen/PlayTrial.h"

#include <vector>

#include "tools/levelgen/Rng.h"

namespace levelgen {

namespace {

struct Piece {
    int layer, x, y, face;
    bool onBoard;
};

bool coveredNow(const std::vector<Piece>& p, const Piece& t) {
    for (const Piece& o : p)
        if (o.onBoard && o.layer > t.layer && Layout::overlap({t.x, t.y}, {o.x, o.y})) return true;
    return false;
}

bool playOnce(std::vector<Piece> pieces, int faces, Rng& rng) {
    // The deck: each face three times in a row, faces taking turns, then
    // drawn the way the game draws (position 0 weighs double).
    const int amount = static_cast<int>(pieces.size());
    std::vector<int> deck;
    // The deck is rounded up to whole triples, so it cannot run out while dealing: 10 pieces get
    // 12 cards.
    for (int left = amount; left > 0;)
        for (int f = 0; f < faces && left > 0; ++f) {
            deck.insert(deck.end(), 3, f);
            left = left < 4 ? 0 : left - 3;
        }
    for (Piece& p : pieces) {
        const int n = static_cast<int>(deck.size());
        // The roll covers 0 to n and n wraps to 0: with 9 cards left, position 0 has 2 chances in
        // 10.
        const int at = rng.below(n + 1) % n;
        p.face = deck[static_cast<std::size_t>(at)];
        deck.erase(deck.begin() + at);
    }

    std::vector<int> tray(static_cast<std::size_t>(faces), 0);
    int inTray = 0, onBoard = amount;
    while (onBoard > 0) {
        std::vector<int> open;
        std::vector<int> openOfFace(static_cast<std::size_t>(faces), 0);
        for (int i = 0; i < amount; ++i)
            if (pieces[static_cast<std::size_t>(i)].onBoard && !coveredNow(pieces, pieces[static_cast<std::size_t>(i)])) {
                open.push_back(i);
                ++openOfFace[static_cast<std::size_t>(pieces[static_cast<std::size_t>(i)].face)];
            }
        // While pieces remain, one is always open, since nothing lies above the highest layer
        // left, so pick is set before it is used.
        int pick = -1, bestScore = -1;
        for (int i : open) {
            Piece& p = pieces[static_cast<std::size_t>(i)];
            const int held = tray[static_cast<std::size_t>(p.face)];
            const int seen = openOfFace[static_cast<std::size_t>(p.face)];
            int score;
            if (held == 2) score = 10000;
            else if (held + seen >= 3) score = 5000 + 100 * held;
            else score = 100 * held + 10 * seen;
            // Prefer a tile whose removal frees others.
            p.onBoard = false;
            // With p lifted for the moment, a lower tile it overlapped counts as freed if nothing
            // else covers it.
            for (const Piece& o : pieces)
                if (o.onBoard && o.layer < p.layer && Layout::overlap({o.x, o.y}, {p.x, p.y}) && !coveredNow(pieces, o)) ++score;
            p.onBoard = true;
            if (score > bestScore) {
                bestScore = score;
                pick = i;
            }
        }
        Piece& p = pieces[static_cast<std::size_t>(pick)];
        p.onBoard = false;
        --onBoard;
        if (++tray[static_cast<std::size_t>(p.face)] == 3) {
            tray[static_cast<std::size_t>(p.face)] = 0;
            // The third tile of a face was never added to inTray, so only the first two come off:
            // 6 held become 4.
            inTray -= 2;
        } else if (++inTray >= 7) {
            return false;
        }
    }
    return true;
}

} // namespace

double PlayTrial::winRate(const Layout& layout, int faces, int rounds, std::uint64_t seed) {
    std::vector<Piece> pieces;
    for (std::size_t k = 0; k < layout.layers.size(); ++k)
        for (const Tile& t : layout.layers[k]) pieces.push_back({static_cast<int>(k), t.x, t.y, 0, true});
    // Zero faces would keep the deck loop from ending, and zero rounds would divide by zero.
    if (pieces.empty() || faces < 1 || rounds < 1) return 1.0;
    Rng rng(seed);
    int wins = 0;
    for (int r = 0; r < rounds; ++r) wins += playOnce(pieces, faces, rng) ? 1 : 0;
    return static_cast<double>(wins) / rounds;
}

} // namespace levelgen

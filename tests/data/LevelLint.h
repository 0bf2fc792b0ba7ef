#pragma once

// The rules every shipped level document keeps, written from how the game
// reads, deals, covers and scores a level, independently of the generator.
#include <string>
#include <utility>
#include <vector>

namespace tt_test {

class LevelLint {
public:
    using Cell = std::pair<int, int>;

    // The cells a plain tile covers, as offsets from its anchor.
    explicit LevelLint(std::vector<Cell> footprint = {{0, 0}, {1, 0}, {0, 1}, {1, 1}});

    // The plain tile's "grid" from a cardInfo document; the default 2 x 2
    // when the text has none.
    static std::vector<Cell> footprintFrom(const std::string& cardInfo);

    struct Level {
        int tiles = 0, layers = 0, types = 0, score = 0;
    };

    // Every broken rule of one document, one short line each; empty when the
    // document is fine. `level` receives its numbers when it parses.
    std::vector<std::string> check(const std::string& text, Level* level = nullptr) const;

    // Score of a level of `tiles` tiles: every match within the combo
    // window (combo 1, 2, 3, 4, then 5) or none (combo always 1).
    static long steadyScore(int tiles);
    static long slowScore(int tiles);

private:
    std::vector<Cell> _footprint;
};

} // namespace tt_test

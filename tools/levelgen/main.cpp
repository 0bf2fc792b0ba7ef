// levelgen: writes the game's level pack.
//
//   levelgen OUTDIR            level_1.json .. level_620.json into OUTDIR
//   levelgen --table [STEP [ROUNDS]]
//                              the difficulty curve, every STEP-th level, with
//                              the win rate of a greedy player over ROUNDS deals
//   levelgen --show LEVEL      a level's layers as text
//
// The output depends on nothing but the level numbers: the same bytes on
// every run and every machine.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/levelgen/LayoutBuilder.h"
#include "tools/levelgen/LevelWriter.h"
#include "tools/levelgen/PlayTrial.h"

using namespace levelgen;

namespace {

// Fills plan and layout for one level and returns false after reporting a fault on stderr. The
// layout's own check runs first, and the tile count is compared only if that passes.
bool buildChecked(int level, LevelPlan& plan, Layout& layout) {
    plan = LevelPlan::forLevel(level);
    layout = LayoutBuilder(plan).build();
    const char* fault = layout.fault();
    if (!fault && layout.tileCount() != plan.tiles) fault = "wrong tile count";
    if (fault) std::fprintf(stderr, "levelgen: level %d: %s\n", level, fault);
    return fault == nullptr;
}

int writePack(const std::string& dir) {
    std::error_code ec;
    // The error code keeps this call from throwing; a folder that could not be made shows up when
    // the first file fails to open.
    std::filesystem::create_directories(dir, ec);
    for (int level = 1; level <= kLevelCount; ++level) {
        LevelPlan plan;
        Layout layout;
        // The first bad level ends the run, and files already written for lower levels stay in the
        // folder.
        if (!buildChecked(level, plan, layout)) return 1;
        const std::string text = LevelWriter::write(plan, layout);
        const std::string path = dir + "/level_" + std::to_string(level) + ".json";
        // Binary mode keeps line-end translation out, so the bytes match on every platform.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

int table(int step, int rounds) {
    std::printf("level  shape      tiles layers types open score  greedy-win\n");
    for (int level = 1; level <= kLevelCount; ++level) {
        // Levels 1 to 10 and the last one are listed whatever the step, which must be at least 1.
        // With step 10 the others are 15, 25 and so on up to 615, clear of the breathers at
        // multiples of ten.
        if (level > 10 && level % step != 5 % step && level != kLevelCount) continue;
        LevelPlan plan;
        Layout layout;
        if (!buildChecked(level, plan, layout)) return 1;
        std::printf("%5d  %-10s %5d %6zu %5d %4d %5d  %5.0f %%\n", level, shapeName(plan.shape), layout.tileCount(),
                    layout.layers.size(), plan.types, layout.uncoveredCount(), LevelPlan::halfTarget(layout.tileCount()),
                    100.0 * PlayTrial::winRate(layout, plan.types, rounds, plan.seed));
    }
    return 0;
}

int show(int level) {
    LevelPlan plan;
    Layout layout;
    // The range test comes first, so a level outside the pack is never built.
    if (level < 1 || level > kLevelCount || !buildChecked(level, plan, layout)) return 1;
    std::printf("level %d: %s, %d tiles, %zu layers, %d types, %d open\n", level, shapeName(plan.shape),
                layout.tileCount(), layout.layers.size(), plan.types, layout.uncoveredCount());
    // Top view: each cell shows the highest layer covering it.
    const int w = kMaxX - kMinX + 2, h = kMaxY - kMinY + 2;
    // The grid is one cell wider and higher than the range of anchors, because a tile also covers
    // the next column and row.
    std::string grid(static_cast<std::size_t>(w * h), '.');
    // Layers must be drawn from the bottom up, since each one overwrites the marks below it.
    for (std::size_t k = 0; k < layout.layers.size(); ++k)
        for (const Tile& t : layout.layers[k])
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy) {
                    // Rows print from the top down, so y is flipped: a cell at kMaxY + 1 lands in
                    // row 0.
                    const int cx = t.x + dx - kMinX, cy = kMaxY + 1 - (t.y + dy);
                    // The first nine layers show as digits and the tenth as 'a'.
                    grid[static_cast<std::size_t>(cy * w + cx)] = static_cast<char>(k < 9 ? '1' + k : 'a' + (k - 9));
                }
    for (int row = 0; row < h; ++row) std::printf("  %s\n", grid.substr(static_cast<std::size_t>(row * w), static_cast<std::size_t>(w)).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* const usage = "usage: levelgen OUTDIR | --table [STEP [ROUNDS]] | --show LEVEL\n";
    const std::string a1 = argc > 1 ? argv[1] : "";
    if (a1 == "--help" || a1 == "-h") {
        std::fputs(usage, stdout);
        return 0;
    }
    // Text that is no number reads as 0, which the clamp raises to 1 because table takes
    // remainders by step.
    if (a1 == "--table")
        return table(argc > 2 ? std::max(1, std::atoi(argv[2])) : 10, argc > 3 ? std::max(1, std::atoi(argv[3])) : 200);
    // Without a level number, --show falls through to the usage text and exit code 2.
    if (a1 == "--show" && argc > 2) return show(std::atoi(argv[2]));
    // An output folder starting with '-' is an option mistyped.
    if (argc == 2 && !a1.empty() && a1[0] != '-') return writePack(a1);
    if (!a1.empty() && a1[0] == '-' && a1 != "--table" && a1 != "--show")
        std::fprintf(stderr, "levelgen: unknown option %s (an output folder cannot start with '-')\n", a1.c_str());
    std::fputs(usage, stderr);
    return 2;
}

// A whole level of the largest shipped document played by the runner's
// autoplayer, headless: from the first Playing frame to the level's end, with
// taps through the dispatcher at the runner's pace. Reported: frames a level
// took, frames per second and CPU per frame of the game's frame step (no
// drawing), and the process's peak resident memory. Budget: 100 us a frame,
// 50 MB peak.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <ctime>
#include <string>

#include "bench/BenchBoard.h"
#include "desktop/AutoPlayer.h"
#include "desktop/LevelRun.h"
#include "platform/scene/EventDispatcher.h"

namespace {

using benchboard::Board;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_AutoplayLargestLevel(benchmark::State& state) {
    int number = 0;
    const std::string doc = benchboard::largestShippedLevel(&number);
    if (doc.empty()) {
        state.SkipWithError("no shipped level");
        return;
    }
    Board board(doc);
    Mgr_Game* game = Mgr_Game::getInstance();
    engine::EventDispatcher* input = Board::director()->getEventDispatcher();
    long frames = 0, wins = 0, levels = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::RandomHelper::seed(static_cast<std::uint32_t>(levels));
        board.buildUntilPlaying();
        AutoPlayer player;
        state.ResumeTiming();
        const double cpuStart = cpuSeconds();
        // Ten minutes of play at most.
        for (int i = 0; i < 60 * 600 && std::string(LevelRun::resultOf(game->getState())) == "playing"; ++i) {
            player.onFrame(board.model, game->isPlaying(), input);
            Board::director()->mainLoop(1.0f / 60);
            ++frames;
        }
        cpu += cpuSeconds() - cpuStart;
        wins += std::string(LevelRun::resultOf(game->getState())) == "win";
        ++levels;
    }
    state.counters["level"] = number;
    state.counters["frames_per_level"] = static_cast<double>(frames) / static_cast<double>(levels);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cpu_us_per_frame"] = frames ? cpu * 1e6 / static_cast<double>(frames) : 0;
    state.counters["wins"] = static_cast<double>(wins) / static_cast<double>(levels);
    state.counters["peak_rss_mb"] = peakRssMb();
}

} // namespace

BENCHMARK(BM_AutoplayLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

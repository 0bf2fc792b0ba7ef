// The board under a finger: one tap end to end (the dispatcher, look-up,
// press, lift, flight into the tray and the board's maps updated), the
// board's own part of it, and one frame of play, on boards of 60 and 600
// tiles; and the build of the largest shipped level. The board's part costs a
// few look-ups in ordered maps, so it should grow like log n. Taps are timed
// one by one on the clock (manual time): pausing the benchmark's own timer
// around each would cost more than the tap.
#include <benchmark/benchmark.h>

#include <chrono>

#include <string>
#include <vector>

#include "bench/BenchBoard.h"
#include "bench/BenchIterations.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/Touch.h"

namespace {

using benchboard::Board;
using benchboard::largestShippedLevel;

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

void BM_TapEndToEnd(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    engine::EventDispatcher* input = Board::director()->getEventDispatcher();
    int id = 0;
    for (auto _ : state) {
        const engine::Vec2 p = board.nextPoint();
        const Clock::time_point start = Clock::now();
        input->touchBegan(++id, p);
        input->touchEnded(id, p);
        state.SetIterationTime(seconds(start, Clock::now()));
    }
    state.SetComplexityN(state.range(0));
    state.counters["tiles"] = static_cast<double>(state.range(0));
}

// The board's own part of the same tap, without the dispatcher.
void BM_BoardTap(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    int id = 0;
    for (auto _ : state) {
        const engine::Vec2 p = board.nextPoint();
        auto* touch = new engine::Touch(++id, p);
        const std::vector<engine::Touch*> touches{touch};
        const Clock::time_point start = Clock::now();
        board.model->onTouchesBegan(touches, nullptr);
        board.model->onTouchesEnded(touches, nullptr);
        state.SetIterationTime(seconds(start, Clock::now()));
        touch->release();
    }
    state.SetComplexityN(state.range(0));
    state.counters["tiles"] = static_cast<double>(state.range(0));
}

// From the document to the first Playing frame: deck, deal, layers, masks,
// border and scale, and the frames of the fly-in stepped back to back.
void BM_LevelBuild(benchmark::State& state) {
    int number = 0;
    std::string doc = largestShippedLevel(&number);
    if (doc.empty()) {
        state.SkipWithError("no shipped level");
        return;
    }
    Board board(doc);
    int frames = 0;
    for (auto _ : state) frames = board.buildUntilPlaying();
    state.counters["level"] = number;
    state.counters["frames"] = frames;
}

void BM_PlayingFrame(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    engine::EventDispatcher* input = Board::director()->getEventDispatcher();
    // Three resting tiles in the tray and a running combo clock.
    for (int i = 0; i < 3; ++i) {
        const engine::Vec2 p = board.nextPoint();
        input->touchBegan(i + 1, p);
        input->touchEnded(i + 1, p);
    }
    Board::director()->stepSeconds(0.5f);
    for (auto _ : state) Board::director()->mainLoop(1.0f / 60);
    state.counters["tiles"] = static_cast<double>(state.range(0));
}

// One frame of play on the largest shipped level, two tiles in the tray.
// Kept out of line so that bench/callgrind.sh counts these frames only.
[[gnu::noinline]] void playingFrame() { Board::director()->mainLoop(1.0f / 60); }

void BM_PlayingFrameLargestLevel(benchmark::State& state) {
    int number = 0;
    const std::string doc = largestShippedLevel(&number);
    if (doc.empty()) {
        state.SkipWithError("no shipped level");
        return;
    }
    Board board(doc);
    engine::EventDispatcher* input = Board::director()->getEventDispatcher();
    // Two tiles: never a set, so no clearing or combo depends on the faces dealt.
    for (int i = 0; i < 2; ++i) {
        const engine::Vec2 p = board.nextPoint();
        input->touchBegan(i + 1, p);
        input->touchEnded(i + 1, p);
    }
    Board::director()->stepSeconds(0.5f);
    for (auto _ : state) playingFrame();
    state.counters["level"] = number;
    state.counters["playing"] = Mgr_Game::getInstance()->isPlaying() ? 1 : 0;
}

} // namespace

// Fixed counts: the timer runs only during taps, and the rebuilds between them would
// otherwise stretch a run to minutes.
using benchiterations::count;
BENCHMARK(BM_TapEndToEnd)->Arg(60)->Arg(600)->UseManualTime()->Iterations(count(6000))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardTap)->Arg(60)->Arg(600)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelBuild)->Iterations(count(500))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayingFrame)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayingFrameLargestLevel)->Apply(benchiterations::fixedWhenAsked)->Unit(benchmark::kMicrosecond);

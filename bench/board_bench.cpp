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

#include "core/Root_Object.h"
#include "game/Card.h"
#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/base/RandomHelper.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Touch.h"
#include "platform/io/FileUtils.h"
#include "storage/LocalData.h"

namespace {

// n tiles (a multiple of 6) in six layers whatever n, so that boards of
// different sizes differ only in tiles per layer; tiles of one layer never
// share a cell, odd layers sit one cell off and cover the one below.
std::string bigLevel(int n) {
    constexpr int kLayers = 6;
    const int perLayer = n / kLayers;
    std::string doc = "{\"types\":20,\"amount\":" + std::to_string(perLayer * kLayers);
    for (int layer = 0; layer < kLayers; ++layer) {
        const int shift = layer % 2;
        doc += ",\"layer_" + std::to_string(layer + 1) + "\":[";
        for (int i = 0; i < perLayer; ++i) {
            if (i) doc += ",";
            doc += "{\"x\":" + std::to_string(-10 + 2 * (i % 10) + shift) + ",\"y\":" +
                   std::to_string(-10 + 2 * (i / 10) + shift) + ",\"z\":" + std::to_string(layer + 1) + "}";
        }
        doc += "]";
    }
    return doc + ",\"layers\":" + std::to_string(kLayers) +
           ",\"border\":{\"left\":-10,\"right\":10,\"up\":10,\"down\":-10}}";
}

class Board {
public:
    explicit Board(int tiles) : Board(bigLevel(tiles)) {}
    explicit Board(std::string document) : doc(std::move(document)) {
        LocalData* data = LocalData::getInstance();
        while (!data->isComplete()) data->onLoad();
        engine::RandomHelper::seed(7);
        director()->reset();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        model = Model::create();
        scene->addChild(model, 1);
        Model* m = model;
        scene->schedule([m](float dt) { m->onUpdate(dt); }, "frame");
        scene->schedule([m](float dt) { m->onUpdateA(dt); }, 0.1f, "tenth");
        build();
    }
    ~Board() {
        model->resetData();
        director()->reset();
        Root_Object::clearPool(0);
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // From the document to the first Playing frame; the frames it took. Kept
    // out of line and called only by the measured loop, so that callgrind.sh
    // counts the builds of the loop and not the set-up's.
    [[gnu::noinline]] int buildUntilPlaying() { return playUntilReady(); }

    int playUntilReady() {
        model->resetData();
        Mgr_Game* game = Mgr_Game::getInstance();
        JsonTool::parse(game->getLevelDoc(), doc);
        game->onInitGame(nullptr, model);
        game->setState(game::InitData);
        int frames = 0;
        for (; frames < 60 * 60 && game->getState() != game::Playing; ++frames) director()->mainLoop(1.0f / 60);
        return frames;
    }

    void build() {
        playUntilReady();
        director()->stepSeconds(0.3f);
        points.clear();
        for (const auto& [face, cells] : model->getActiveTypeMap())
            for (const auto& [cell, tile] : cells)
                points.push_back(model->getBgNode()->convertToWorldSpace(
                    engine::Vec2(Model::kCellSize * static_cast<float>(cell.x) - 20,
                                 Model::kCellSize * static_cast<float>(cell.y) - 20)));
    }

    // A point over an uncovered tile not yet taken.
    engine::Vec2 nextPoint() {
        if (points.empty() || model->getCollectCards().size() >= 6) build();
        engine::Vec2 p = points.back();
        points.pop_back();
        return p;
    }

    std::string doc;
    engine::Scene* scene = nullptr;
    Model* model = nullptr;
    std::vector<engine::Vec2> points;
};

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

// The shipped level with the most tiles.
std::string largestShippedLevel(int* number) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string best;
    std::size_t most = 0;
    for (int n = 1; n <= 620; ++n) {
        std::string text = files->getStringFromFile("levels/level_" + std::to_string(n) + ".json");
        std::size_t tiles = 0;
        for (std::size_t at = text.find("\"x\""); at != std::string::npos; at = text.find("\"x\"", at + 1)) ++tiles;
        if (tiles > most) {
            most = tiles;
            best = std::move(text);
            *number = n;
        }
    }
    return best;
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

} // namespace

// Fixed counts: the timer runs only during taps, and the rebuilds between them would
// otherwise stretch a run to minutes.
BENCHMARK(BM_TapEndToEnd)->Arg(60)->Arg(600)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardTap)->Arg(60)->Arg(600)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayingFrame)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

// The board under a finger: one tap end to end (the dispatcher, look-up,
// press, lift, flight into the tray and the board's maps updated), the
// board's own part of it, and one frame of play, on boards of 60 and 600
// tiles. The board's part costs a few look-ups in ordered maps, so it should
// grow like log n; the dispatcher ranks its listeners by walking the scene.
#include <benchmark/benchmark.h>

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
    explicit Board(int tiles) : doc(bigLevel(tiles)) {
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

    void build() {
        model->resetData();
        Mgr_Game* game = Mgr_Game::getInstance();
        JsonTool::parse(game->getLevelDoc(), doc);
        game->onInitGame(nullptr, model);
        game->setState(game::InitData);
        for (int i = 0; i < 60 * 60 && game->getState() != game::Playing; ++i) director()->mainLoop(1.0f / 60);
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

void BM_TapEndToEnd(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    engine::EventDispatcher* input = Board::director()->getEventDispatcher();
    int id = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const engine::Vec2 p = board.nextPoint();
        state.ResumeTiming();
        input->touchBegan(++id, p);
        input->touchEnded(id, p);
    }
    state.SetComplexityN(state.range(0));
    state.counters["tiles"] = static_cast<double>(state.range(0));
}

// The board's own part of the same tap, without the dispatcher's walk of
// the scene to rank its listeners.
void BM_BoardTap(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    int id = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const engine::Vec2 p = board.nextPoint();
        auto* touch = new engine::Touch(++id, p);
        const std::vector<engine::Touch*> touches{touch};
        state.ResumeTiming();
        board.model->onTouchesBegan(touches, nullptr);
        board.model->onTouchesEnded(touches, nullptr);
        state.PauseTiming();
        touch->release();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.counters["tiles"] = static_cast<double>(state.range(0));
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

BENCHMARK(BM_TapEndToEnd)->Arg(60)->Arg(600)->Complexity(benchmark::oLogN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardTap)->Arg(60)->Arg(600)->Complexity(benchmark::oLogN)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayingFrame)->Arg(60)->Arg(600)->Unit(benchmark::kMicrosecond);

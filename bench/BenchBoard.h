#pragma once

// A board on a running scene for the benchmarks: built from a document to
// its first Playing frame, with the game's ticks, and the shipped level with
// the most tiles.
#include <string>
#include <vector>

#include "core/Root_Object.h"
#include "game/Card.h"
#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "platform/base/RandomHelper.h"
#include "platform/io/FileUtils.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scene.h"
#include "storage/LocalData.h"

namespace benchboard {

// n tiles (a multiple of 6) in six layers whatever n, so that boards of
// different sizes differ only in tiles per layer; tiles of one layer never
// share a cell, odd layers sit one cell off and cover the one below.
inline std::string bigLevel(int n) {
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
    // out of line and called only by the measured loops, so that
    // bench/callgrind.sh counts those builds and not the set-up's.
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

// The shipped level with the most tiles.
inline std::string largestShippedLevel(int* number) {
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

} // namespace benchboard

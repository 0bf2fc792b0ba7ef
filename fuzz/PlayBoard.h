#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Root_Object.h"
#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "platform/base/RandomHelper.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/Scene.h"
#include "storage/JsonTool.h"

namespace fuzzing {

// Two hundred layers at the most build in well under this.
constexpr int kMaxBuildFrames = 60 * 60;

// The board reads the level text as it reads a level file, builds whatever
// came out, plays it with one tap on each tile (64 at the most) and resets.
// The build must always come to an end.
inline void playBoard(const std::string& level, std::uint32_t seed) {
    engine::Director* director = engine::Director::getInstance();
    engine::RandomHelper::seed(seed);

    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    Model* model = Model::create();
    scene->addChild(model, 1);
    scene->schedule([model](float dt) { model->onUpdate(dt); }, "frame");
    scene->schedule([model](float dt) { model->onUpdateA(dt); }, 0.1f, "tenth");

    Mgr_Game* game = Mgr_Game::getInstance();
    game->getLevelDoc().SetObject();
    JsonTool::parse(game->getLevelDoc(), level);
    game->onInitGame(nullptr, model);
    game->setState(game::InitData);

    int frames = 0;
    for (; frames < kMaxBuildFrames && game->getState() != game::Playing && game->getState() != game::GotoSuc; ++frames)
        director->stepFrames(1);
    if (frames == kMaxBuildFrames) std::abort();

    // One tap on each tile's anchor cell, then the tray settles.
    if (game->getState() == game::Playing) {
        engine::EventDispatcher* input = director->getEventDispatcher();
        std::vector<engine::Vec2> points;
        for (const auto& [cell, tile] : model->getCardMap()) {
            if (points.size() >= 64) break;
            points.push_back(model->getBgNode()->convertToWorldSpace(engine::Vec2(
                Model::kCellSize * static_cast<float>(cell.x) - 20, Model::kCellSize * static_cast<float>(cell.y) - 20)));
        }
        // A tap changes the board's maps: the points are taken first.
        for (const engine::Vec2& p : points) {
            input->touchBegan(1, p);
            input->touchEnded(1, p);
        }
        director->stepSeconds(1.0f);
    }

    model->resetData();
    game->onClear(false);
    director->reset();
    Root_Object::clearPool(0);
}

} // namespace fuzzing

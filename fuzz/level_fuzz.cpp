// Level documents are data: any text is read as the board reads it, and the
// board builds whatever came out, plays it with taps on each tile and resets.
// The build must always come to an end, without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
#include "storage/JsonTool.h"
#include "storage/LocalData.h"

namespace {

constexpr std::size_t kMaxDocument = 8192;
// Two hundred layers at the most build in well under this.
constexpr int kMaxFrames = 60 * 60;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LocalData* data = LocalData::getInstance();
    while (!data->isComplete()) data->onLoad();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size > kMaxDocument) return 0;
    engine::Director* director = engine::Director::getInstance();
    engine::RandomHelper::seed(static_cast<std::uint32_t>(size));

    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    Model* model = Model::create();
    scene->addChild(model, 1);
    scene->schedule([model](float dt) { model->onUpdate(dt); }, "frame");
    scene->schedule([model](float dt) { model->onUpdateA(dt); }, 0.1f, "tenth");

    Mgr_Game* game = Mgr_Game::getInstance();
    game->getLevelDoc().SetObject();
    JsonTool::parse(game->getLevelDoc(), std::string(reinterpret_cast<const char*>(bytes), size));
    game->onInitGame(nullptr, model);
    game->setState(game::InitData);

    int frames = 0;
    for (; frames < kMaxFrames && game->getState() != game::Playing && game->getState() != game::GotoSuc; ++frames)
        director->stepFrames(1);
    if (frames == kMaxFrames) std::abort();

    // One tap on each tile's anchor cell, then the tray settles.
    if (game->getState() == game::Playing) {
        engine::EventDispatcher* input = director->getEventDispatcher();
        std::vector<engine::Vec2> points;
        for (const auto& [cell, tile] : model->getCardMap()) {
            if (points.size() >= 64) break;
            points.push_back(model->getBgNode()->convertToWorldSpace(
                engine::Vec2(Model::kCellSize * static_cast<float>(cell.x) - 20, Model::kCellSize * static_cast<float>(cell.y) - 20)));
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
    return 0;
}

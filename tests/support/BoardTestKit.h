#pragma once

// A board on a running scene with the game's ticks, a level document of the
// test's own, taps through the platform's dispatcher and the sounds played.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/GameTest.h"
#include "game/Card.h"
#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "platform/audio/AudioEngine.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/base/RandomHelper.h"
#include "platform/scene/Scene.h"
#include "scene/Mgr_Sound.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

namespace boardkit {

// A tile of a document: anchor cell; the layer is the array it is in.
struct At {
    int x;
    int y;
};

// {"types", "amount", "layers", "layer_k"...}: one array per layer, in order;
// an empty inner list writes no array for that layer.
inline std::string levelDoc(int types, int amount, const std::vector<std::vector<At>>& layerList,
                            const std::string& extra = "") {
    std::string doc = "{\"types\":" + std::to_string(types) + ",\"amount\":" + std::to_string(amount) +
                      ",\"layers\":" + std::to_string(layerList.size());
    for (std::size_t k = 0; k < layerList.size(); ++k) {
        if (layerList[k].empty()) continue;
        doc += ",\"layer_" + std::to_string(k + 1) + "\":[";
        for (std::size_t i = 0; i < layerList[k].size(); ++i) {
            doc += (i ? "," : "") + std::string("{\"x\":") + std::to_string(layerList[k][i].x) +
                   ",\"y\":" + std::to_string(layerList[k][i].y) + ",\"z\":" + std::to_string(k + 1) + "}";
        }
        doc += "]";
    }
    if (!extra.empty()) doc += "," + extra;
    return doc + "}";
}

// One row of n plain tiles two cells apart: none covers another.
inline std::vector<At> row(int n, int y = 0, int x0 = -4) {
    std::vector<At> r;
    for (int i = 0; i < n; ++i) r.push_back({x0 + 2 * (i % 6), y - 2 * (i / 6)});
    return r;
}

} // namespace boardkit

class BoardTest : public GameTest {
protected:
    void SetUp() override {
        auto b = std::make_unique<engine::NullAudioBackend>();
        audio = b.get();
        engine::AudioEngine::setBackend(std::move(b));
        StorageData::getInstance()->getPlayer() = zone::Player{};
        StorageData::getInstance()->getPlayer().sound = true;
        Mgr_Sound::getInstance()->onClear(false);
        Mgr_Sound::getInstance()->init();
        LocalData* data = LocalData::getInstance();
        data->onClear(false);
        while (!data->isComplete()) data->onLoad();
        engine::RandomHelper::seed(12345);

        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        model = Model::create();
        scene->addChild(model, 1);
        Model* m = model;
        scene->schedule([m](float dt) { m->onUpdate(dt); }, "board.frame");
        scene->schedule([m](float dt) { m->onUpdateA(dt); }, 0.1f, "board.tenth");
        game()->onClear(false);
        game()->onInit();
    }

    void TearDown() override {
        // The board's tiles go back before the pool is cleared.
        model->resetData();
        game()->onClear(false);
        game()->getLevelDoc().SetObject();
        engine::AudioEngine::setBackend(nullptr);
        GameTest::TearDown();
        // The sound lists as the default data gives them, for the suites after.
        Mgr_Sound::getInstance()->onClear(false);
        Mgr_Sound::getInstance()->init();
    }

    static Mgr_Game* game() { return Mgr_Game::getInstance(); }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::EventDispatcher* input() { return director()->getEventDispatcher(); }
    static int state() { return game()->getState(); }

    // Loads the document and starts the build as the in-level screen does.
    void start(const std::string& doc) {
        ASSERT_TRUE(JsonTool::parse(game()->getLevelDoc(), doc)) << doc;
        game()->onInitGame(nullptr, model);
        game()->setState(game::InitData);
    }

    // Steps frames until the level is in play (at most `seconds`).
    bool stepUntilPlaying(float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && state() != game::Playing; ++i) director()->stepFrames(1);
        // The board's zoom settles within 0.2 s.
        director()->stepSeconds(0.25f);
        return state() == game::Playing;
    }

    void play(const std::string& doc) {
        start(doc);
        ASSERT_TRUE(stepUntilPlaying()) << "state " << state();
    }

    // The screen point over the tile's anchor cell.
    engine::Vec2 pointOf(const Card* tile) const { return pointOfCell(tile->getGrid3D().x, tile->getGrid3D().y); }
    engine::Vec2 pointOfCell(int x, int y) const {
        const float c = Model::kCellSize;
        return model->getBgNode()->convertToWorldSpace(engine::Vec2(c * x - c / 2, c * y - c / 2));
    }

    void tapAt(const engine::Vec2& p, int id = 1) {
        input()->touchBegan(id, p);
        input()->touchEnded(id, p);
    }
    void tap(const Card* tile, int id = 1) {
        if (!tile) {
            ADD_FAILURE() << "no tile to tap";
            return;
        }
        tapAt(pointOf(tile), id);
    }

    Card* tileAt(int x, int y, int z) const {
        auto it = model->getCardMap().find(ZGrid3D(x, y, z));
        return it == model->getCardMap().end() ? nullptr : it->second;
    }

    // Board tiles by face, in cell order.
    std::map<ZType, std::vector<Card*>> tilesByFace() const {
        std::map<ZType, std::vector<Card*>> out;
        for (const auto& [cell, tile] : model->getCardMap()) out[tile->getCardType()].push_back(tile);
        return out;
    }
    // The distinct faces on the board, in face order.
    std::vector<ZType> facesOnBoard() const {
        std::vector<ZType> f;
        for (const auto& [face, tiles] : tilesByFace()) f.push_back(face);
        return f;
    }
    // Takes the next board tile of a face that is uncovered.
    Card* freeTileOf(const ZType& face) const {
        for (const auto& [cell, tile] : model->getCardMap())
            if (tile->getCardType() == face && tile->isActive()) return tile;
        return nullptr;
    }

    std::vector<int> trayFaces() const {
        std::vector<int> out;
        for (Card* t : model->getCollectCards()) out.push_back(t->getCardType().index);
        return out;
    }
    std::vector<int> traySlots() const {
        std::vector<int> out;
        for (Card* t : model->getCollectCards()) out.push_back(t->getPlaceIndex());
        return out;
    }

    // How often the sound of that index was started since the last call.
    int soundsPlayed(int index) {
        const auto& list = Mgr_Sound::getInstance()->getSoundList();
        if (index < 0 || index >= static_cast<int>(list.size())) return 0;
        int n = 0;
        for (const engine::AudioCall& call : audio->getCalls())
            if (call.op == engine::AudioOp::Play && call.path == list[static_cast<std::size_t>(index)]) ++n;
        return n;
    }
    void clearSounds() { audio->clearCalls(); }

    engine::NullAudioBackend* audio = nullptr;
    engine::Scene* scene = nullptr;
    Model* model = nullptr;
};

#include "game/Mgr_Game.h"

#include <cmath>
#include <new>
#include <numeric>
#include <random>
#include <utility>

#include "game/Model.h"
#include "platform/scene/actions/Actions.h"
#include "platform/base/RandomDevice.h"
#include "storage/StorageData.h"

Mgr_Game* Mgr_Game::_gInstance = nullptr;

Mgr_Game* Mgr_Game::getInstance() {
    if (!_gInstance) {
        auto* manager = new (std::nothrow) Mgr_Game();
        if (manager && manager->init()) _gInstance = manager;
        else delete manager;
    }
    return _gInstance;
}

Mgr_Game::Mgr_Game() {
    tileOrder.resize(kFaceCount);
    std::iota(tileOrder.begin(), tileOrder.end(), 0);
    challengeOrder = tileOrder;
    onClear(true);
}

Mgr_Game::~Mgr_Game() = default;

bool Mgr_Game::init() { return true; }

void Mgr_Game::onClear(bool) {
    state = game::None;
    gameUI = nullptr;
    model = nullptr;
    level = 0;
}

void Mgr_Game::onInit() {
    tileOrder.resize(kFaceCount);
    std::iota(tileOrder.begin(), tileOrder.end(), 0);
    challengeOrder = tileOrder;
    shuffle(challengeOrder);
}

void Mgr_Game::onPause() {
    if (model) model->onPause();
}

void Mgr_Game::onResume() {
    if (model) model->onResume();
}

void Mgr_Game::onInitGame(UI_Game* ui, Model* board) {
    gameUI = ui;
    model = board;
    state = game::InitGame;
    randomTile();
}

void Mgr_Game::shuffle(std::vector<int>& order) {
    engine::RandomDevice device;
    std::mt19937 generator(device());
    const std::size_t n = order.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const std::size_t j = std::uniform_int_distribution<std::size_t>(0, n - 1 - i)(generator);
        std::swap(order[i], order[i + j]);
    }
}

void Mgr_Game::randomTile() { shuffle(tileOrder); }

int Mgr_Game::getType(int i) const {
    return i >= 0 && i < kFaceCount && i < static_cast<int>(tileOrder.size()) ? tileOrder[static_cast<std::size_t>(i)] : 0;
}

int Mgr_Game::getChallengeType(int i) const {
    return i >= 0 && i < kFaceCount && i < static_cast<int>(challengeOrder.size())
               ? challengeOrder[static_cast<std::size_t>(i)]
               : 0;
}

int Mgr_Game::realCardTypes(int n) const {
    const StorageData* data = StorageData::getInstance();
    return data ? data->realCardTypes(level, n) : n;
}

void Mgr_Game::setState(int newState, float delay) {
    if (delay > 0) {
        if (!model) return;
        model->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                  engine::CallFunc::create([this, newState] { setState(newState, 0); })));
        return;
    }
    state = newState;
    if (!model) return;
    switch (newState) {
    case game::InitData:
        model->initData();
        break;
    case game::InitCards:
        model->initCards();
        break;
    case game::InitCollectPanel:
        model->initCollectPanel();
        break;
    case game::InitCat:
        model->initCat();
        break;
    case game::InitBorderCard:
        model->initBorderCard();
        break;
    case game::GotoWin:
        model->gotoWin();
        break;
    default:
        break;
    }
}

void Mgr_Game::showTutorial() { gotoPlay(); }

void Mgr_Game::gotoPlay() { state = game::Playing; }

int Mgr_Game::scorePercent() const {
    if (scoreTarget == 0) return 100;
    const double percent = static_cast<double>(totalScore) * 100.0 / scoreTarget;
    if (!(percent < 100.0)) return 100;
    return static_cast<int>(percent);
}

void Mgr_Game::addScoreEffect(int points, float scale, const engine::Vec2& position, const std::string& clip,
                              const std::string& font) {
    totalScore += points;
    if (model) model->addScoreEffect(points, scale, position, clip, font);
}

void Mgr_Game::changeTiles() {
    if (model) model->changeTiles();
}

engine::Vec2 Mgr_Game::grid3dToVec2(const ZGrid3D& cell) {
    return {kCellSize * static_cast<float>(cell.x), kCellSize * static_cast<float>(cell.y)};
}

ZGrid3D Mgr_Game::vec2ToGrid3d(const engine::Vec2& point, int z) {
    // Points far off the board fall into far cells, never past the int range.
    auto cell = [](float v) {
        const double c = std::ceil(static_cast<double>(v) / kCellSize);
        if (!(c > -1e6)) return -1000000;
        if (!(c < 1e6)) return 1000000;
        return static_cast<int>(c);
    };
    return {cell(point.x), cell(point.y), z};
}

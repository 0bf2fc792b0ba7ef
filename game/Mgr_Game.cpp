/*
 * Runs a level from loading to its end. gotoGame clears the counters and loads the level file,
 * onInitGame hands in the UI and the board, and setState then records each stage and passes it to
 * the board or to one of the goto steps. The score, the counters in info and the luck count are
 * kept here and outlive the board. Wins and losses go to the stored data and to the event
 * listener. The UI and board pointers may be null at any stage, so they are tested before use.
 */
#include "game/Mgr_Game.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <new>
#include <numeric>
#include <random>
#include <utility>

#include "game/GameEvents.h"
#include "game/Model.h"
#include "game/UI_Game.h"
#include "platform/scene/actions/Actions.h"
#include "platform/base/RandomDevice.h"
#include "scene/Mgr_Scene.h"
#include "scene/Mgr_Sound.h"
#include "storage/JsonTool.h"
#include "storage/StorageData.h"

Mgr_Game* Mgr_Game::_gInstance = nullptr;

Mgr_Game* Mgr_Game::getInstance() {
    if (!_gInstance) {
        auto* manager = new (std::nothrow) Mgr_Game();
        // Set only after init succeeds, so a failed start is tried again on the next call.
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

// Drops the pointers and the stage but leaves the score, the items, the tile orders and the
// listener.
void Mgr_Game::onClear(bool) {
    state = game::None;
    gameUI = nullptr;
    model = nullptr;
    cat = nullptr;
    bee = nullptr;
    level = 0;
    tipLucky = 0;
    tipLuckyLimit = 0;
    types = 0;
    continueFlag = false;
}

GameEvents& Mgr_Game::listener() const {
    // Stands in when no listener is connected, so callers need no null test.
    static GameEvents none;
    return events ? *events : none;
}

// Leaves scoreTarget alone: a replay keeps the level's target, and the other paths set it
// themselves.
void Mgr_Game::resetLevel() {
    info = GameInfo{};
    totalScore = 0;
    types = 0;
}

void Mgr_Game::onInit() {
    tileOrder.resize(kFaceCount);
    std::iota(tileOrder.begin(), tileOrder.end(), 0);
    challengeOrder = tileOrder;
    // Only this order is mixed here; tileOrder stays sorted until randomTile.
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

// Swaps each place with itself or a later one, so every order can come up. With 4 entries and i =
// 1, j is 0 to 2 and the partner is place 1, 2 or 3. An empty or single-entry list stays as it is.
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
    // An index out of range gives face 0 instead of reading past the list.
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

// A delayed change runs as an action on the board, so it needs one and is dropped without it. The
// state stays the same until the delay is over.
void Mgr_Game::setState(int newState, float delay) {
    if (delay > 0) {
        if (!model) return;
        engine::Action* later = engine::Sequence::create(
            engine::DelayTime::create(delay), engine::CallFunc::create([this, newState] { setState(newState, 0); }));
        // Tagged so the board's reset can drop it.
        later->setTag(Model::kTagDelayedState);
        model->runAction(later);
        return;
    }
    // Written before the step runs, so the step sees the new state and may itself move on to
    // another.
    state = newState;
    switch (newState) {
    case game::InitData:
        if (model) model->initData();
        break;
    case game::InitCards:
        if (model) model->initCards();
        break;
    case game::InitCollectPanel:
        if (model) model->initCollectPanel();
        break;
    case game::InitCat:
        if (model) model->initCat();
        break;
    case game::InitBorderCard:
        if (model) model->initBorderCard();
        break;
    case game::GotoRevive:
        gotoRevive();
        break;
    case game::DoRevive:
        if (model) model->doRevive();
        break;
    case game::GotoRetry:
        gotoRetry();
        break;
    case game::GotoReplay:
        gotoReplay();
        break;
    case game::GotoFail:
        gotoFail();
        break;
    case game::GotoSuc:
        gotoSuc();
        break;
    case game::GotoNext:
        gotoNext();
        break;
    case game::GotoWin:
        gotoWin();
        break;
    case game::InitWinStreak:
        if (model) model->initWinStreak();
        break;
    // Other states are only recorded.
    default:
        break;
    }
}

void Mgr_Game::gotoGame(int levelNumber, bool addGrid) {
    randomTile();
    resetLevel();
    level = levelNumber;
    // Must follow resetLevel, which would clear the flag.
    info.addGrid = addGrid;
    loadGame(level);
}

void Mgr_Game::loadGame(int levelNumber) {
    const StorageData* data = StorageData::getInstance();
    // The number played can map to another file; level itself keeps the number played.
    const int real = data ? data->realLevel(levelNumber) : levelNumber;
    char path[64];
    std::snprintf(path, sizeof path, "levels/level_%d.json", real);
    JsonTool::loadJson(path, levelDoc);
    // A damaged "score" gives a target within 0 and the int range.
    const std::int64_t score = levelDoc.IsObject() ? JsonTool::GetInt64(levelDoc, "score", 0) : 0;
    // The target is twice the file's score: 150 gives 300. Clamping to half the int range first
    // keeps the doubling from overflowing.
    scoreTarget = static_cast<int>(std::clamp<std::int64_t>(score, 0, INT_MAX / 2) * 2);
}

// Returns whether a panel is now up, so that a caller can carry on without one.
bool Mgr_Game::pushOverScreen(int flag, const std::string& data) {
    if (!gameUI) return false;
    // Holds the UI through the push, because its state is read afterwards.
    engine::RefGuard keep(gameUI);
    gameUI->pushUI(flag, PushMode::AtOnce, UIState::Cover, data, "", "");
    // A push that made nothing leaves the screen idle.
    return gameUI->getUIState() != UIState::Idle;
}

void Mgr_Game::showTutorial() {
    static const char* const clips[] = {"opera", "hint", "refresh", "undo"};
    if (level >= 1 && level <= 4) {
        // Until a tutorial panel can be made, play starts at once: nothing
        // else would ever start it.
        if (pushOverScreen(uiflag::Tutorial, clips[level - 1]) || state == game::Playing) return;
    }
    gotoPlay();
}

void Mgr_Game::gotoPlay() {
    state = game::Playing;
    listener().statsLevelState(9, level);
    if (gameUI) gameUI->setUIState(UIState::Idle);
    if (info.addGrid) {
        // Used up here, so the extra slot is given once and a later call does not add another.
        info.addGrid = false;
        if (model) model->doAddGrid();
        return;
    }
    StorageData* data = StorageData::getInstance();
    // Offers the extra slot after an odd number of fails: at 1 and 3, not at 0 or 2.
    if (data && data->getLevel().fail % 2 != 0) {
        if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->showUI(uiflag::AddGrid, "");
    }
}

// The panel gets the number of cards left as its text, or 0 without a board.
void Mgr_Game::gotoRevive() { pushOverScreen(uiflag::Revive, std::to_string(model ? model->remaindCard() : 0)); }

// Takes the player's answer to the revive offer: yes counts a revive and goes on with the board,
// no ends the level as a fail.
void Mgr_Game::doRevive(bool revive, bool) {
    if (revive) {
        state = game::DoRevive;
        info.reviveAmount += 1;
        if (model) model->doRevive();
    } else {
        state = game::GotoFail;
        gotoFail();
    }
}

void Mgr_Game::gotoFail() {
    listener().hideBannerAds();
    if (gameUI) gameUI->gotoFail();
    pushOverScreen(uiflag::Fail, "");
    Mgr_Sound* sound = Mgr_Sound::getInstance();
    if (sound) {
        sound->playSound(Sound::Fail, 0.5f);
        sound->pausePlayingMusic();
    }
    if (StorageData* data = StorageData::getInstance()) data->failLevel(level, 1);
    listener().statsLevelState(0, level);
    // Losses, replays and retries each add one; resetTipLucky sets the count back to 0.
    tipLucky += 1;
}

// Turns a score into 0 to 3 stars by its share of the target. With a target of 300, 200 points are
// 66.7 percent and give 2 stars, while 297 are 99 percent and give 3. A target of 0 cannot be
// divided by, so any points at all give 3.
int Mgr_Game::starsFor(int score, int target) {
    if (target == 0) return score > 0 ? 3 : 0;
    const double percent = static_cast<double>(score) * 100.0 / target;
    if (percent >= 99) return 3;
    if (percent >= 66) return 2;
    if (percent >= 33) return 1;
    return 0;
}

void Mgr_Game::gotoSuc() {
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) {
        sound->pausePlayingMusic();
        sound->playSound(Sound::Success, 0.5f);
    }
    listener().addRateAmount(1);
    // Set before the report below, which carries the stars in info.
    info.star = starsFor(totalScore, scoreTarget);
    if (StorageData* data = StorageData::getInstance()) data->successLevel(level, info.star, totalScore);
    listener().statsGameInfo(level, info);
    pushOverScreen(uiflag::Success, "");
    listener().statsLevelState(1, level);
}

void Mgr_Game::doPass() {
    // A skipped level is stored with 1 star and 3 points, whatever the score so far.
    if (StorageData* data = StorageData::getInstance()) data->successLevel(level, 1, 3);
    info.passAmount += 1;
    listener().statsGameInfo(level, info);
}

void Mgr_Game::gotoReplay() {
    // Giving up the running try counts as a loss in the statistics.
    listener().statsLevelState(0, level);
    randomTile();
    if (model) model->onReset();
    if (gameUI) gameUI->onReset(false);
    // The level file is not read again, since the level and its target stay the same.
    resetLevel();
    tipLucky += 1;
    if (gameUI) gameUI->gotoReplay();
}

void Mgr_Game::gotoNext() {
    // Raised before the load below, which reads the file of the new level.
    level += 1;
    if (model) model->onReset();
    if (gameUI) gameUI->onReset(false);
    resetLevel();
    scoreTarget = kDefaultTarget;
    randomTile();
    info.addGrid = false;
    loadGame(level);
    if (gameUI) gameUI->gotoReplay();
}

void Mgr_Game::gotoMap(bool flag) {
    // Cleared before the screen changes, so that a later pause or state change does not reach a
    // board that is going away.
    gameUI = nullptr;
    model = nullptr;
    cat = nullptr;
    continueFlag = flag;
    listener().hideBannerAds();
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->changeUI(uiflag::Load, uiflag::Game, uiflag::Farm);
}

void Mgr_Game::gotoWin() {
    if (gameUI) gameUI->gotoWin();
    if (model) model->gotoWin();
}

void Mgr_Game::gotoRetry() {
    listener().statsLevelState(0, level);
    if (model) model->onReset();
    if (gameUI) gameUI->onReset(false);
    resetLevel();
    scoreTarget = kDefaultTarget;
    tipLucky += 1;
    // Ends at the level panel instead of starting play; the default target holds until a level is
    // loaded again.
    gotoLevel(false);
}

void Mgr_Game::gotoLevel(bool) { pushOverScreen(uiflag::Level, std::to_string(level)); }

// Clears the try but keeps the level, the state and the luck count.
void Mgr_Game::onReset() {
    if (model) model->onReset();
    if (gameUI) gameUI->onReset(false);
    resetLevel();
    scoreTarget = kDefaultTarget;
}

void Mgr_Game::giveUpGame() { pushOverScreen(14, ""); }

void Mgr_Game::showSupply() {
    if (gameUI) gameUI->showPopupUI(19);
}

// Grades a level by its number and keeps the grade in info. Up to level 20 each tenth gives 150;
// above that a tenth gives 300 and the fives between give 150. So 20 gives 150, 25 gives 150, 30
// gives 300 and 23 keeps the default.
int Mgr_Game::countHard(int levelNumber) {
    int hard = GameInfo::kDefaultHard;
    if (levelNumber <= 20) {
        if (levelNumber > 0 && levelNumber % 10 == 0) hard = 150;
    } else if (levelNumber % 10 == 0) {
        hard = 300;
    } else if (levelNumber % 5 == 0) {
        hard = 150;
    }
    info.hard = hard;
    return hard;
}

void Mgr_Game::resetTipLucky(bool flag) {
    tipLucky = 0;
    // Without the flag the limit grows by 2 each time, as 0, 2, 4; with it the limit starts again
    // at 0.
    tipLuckyLimit = flag ? 0 : tipLuckyLimit + 2;
}

// Rounds down and stops at 100: 150 of 400 is 37.5 and gives 37. A target of 0 counts as reached.
int Mgr_Game::scorePercent() const {
    if (scoreTarget == 0) return 100;
    const double percent = static_cast<double>(totalScore) * 100.0 / scoreTarget;
    if (!(percent < 100.0)) return 100;
    return static_cast<int>(percent);
}

void Mgr_Game::addScoreEffect(int points, float scale, const engine::Vec2& position, const std::string& clip,
                              const std::string& font) {
    // Added first, so the percentage sent to the UI includes these points.
    totalScore += points;
    if (model) model->addScoreEffect(points, scale, position, clip, font);
    if (gameUI) gameUI->addScore(points, scorePercent());
}

bool Mgr_Game::useItem(int id) {
    // Items work only during play and with a board.
    if (state != game::Playing || !model) return false;
    int* count = nullptr;
    bool ran = false;
    switch (static_cast<ItemID>(id)) {
    case ItemID::Undo:
        ran = model->doUndo(false);
        count = &info.undoAmount;
        break;
    case ItemID::Refresh:
        ran = model->doRefresh();
        count = &info.refreshAmount;
        break;
    case ItemID::Hint:
        ran = model->doHint(false);
        count = &info.hintAmount;
        break;
    default:
        // Leaves before count is used, so below it always points at a counter.
        return false;
    }
    // A use the board turned down is not counted.
    if (ran) *count += 1;
    return ran;
}

bool Mgr_Game::isUsedProp() const { return info.undoAmount != 0 || info.refreshAmount != 0 || info.hintAmount != 0; }

void Mgr_Game::autoTipProp(int id) {
    if (gameUI) gameUI->autoTipProp(id);
}

void Mgr_Game::showFinger(const engine::Vec2& position, float seconds) {
    if (gameUI) gameUI->showFinger(position, seconds);
}

void Mgr_Game::addItem(ItemID id, int amount, int source) { addItem(std::string(itemName(id)), amount, source); }

void Mgr_Game::addItem(const std::string& name, int amount, int source) {
    Item item;
    item.id = name;
    item.amount = amount;
    addItem(item, source);
}

// Adds to the entry with the same id, or appends a new one. The other addItem forms end here.
void Mgr_Game::addItem(const Item& item, int source) {
    auto it = std::find_if(items.begin(), items.end(), [&item](const Item& i) { return i.id == item.id; });
    if (it != items.end()) it->amount += item.amount;
    else items.push_back(item);
    // The stored data gets the amount just added, not the new sum.
    if (StorageData* data = StorageData::getInstance()) data->bonusItem(item, source);
}

void Mgr_Game::addItem(const std::vector<Item>& list, int source) {
    for (const Item& item : list) addItem(item, source);
}

// Takes one object or an array of them.
void Mgr_Game::addItem(const rapidjson::Value& value, int source) {
    auto one = [this, source](const rapidjson::Value& object) {
        const rapidjson::Value* id = JsonTool::findMember(object, "id");
        const rapidjson::Value* amount = JsonTool::findMember(object, "amount");
        // An entry without a string id and an int amount is skipped, and the rest of the array
        // still counts.
        if (!id || !id->IsString() || !amount || !amount->IsInt()) return;
        addItem(std::string(id->GetString(), id->GetStringLength()), amount->GetInt(), source);
    };
    if (value.IsArray()) {
        for (const rapidjson::Value& element : value.GetArray()) one(element);
    } else {
        one(value);
    }
}

std::string Mgr_Game::getBgFile(int theme) { return "res/bg(" + std::to_string(theme) + ").jpg"; }

std::string Mgr_Game::getThemeFile(int theme) { return "res/ThemeCard(" + std::to_string(theme) + ").png"; }

std::string Mgr_Game::getThemePlist(int theme) { return "res/ThemeCard(" + std::to_string(theme) + ").plist"; }

void Mgr_Game::changeTiles() {
    if (model) model->changeTiles();
}

// Layers share the same spot on the plane, so z plays no part.
engine::Vec2 Mgr_Game::grid3dToVec2(const ZGrid3D& cell) {
    return {kCellSize * static_cast<float>(cell.x), kCellSize * static_cast<float>(cell.y)};
}

ZGrid3D Mgr_Game::vec2ToGrid3d(const engine::Vec2& point, int z) {
    // Points far off the board fall into far cells, never past the int range.
    auto cell = [](float v) {
        // Rounds up to the next cell: 2.3 cells becomes 3, and -2.3 becomes -2.
        const double c = std::ceil(static_cast<double>(v) / kCellSize);
        // Written as a negated test so that a NaN also ends here and never reaches the cast.
        if (!(c > -1e6)) return -1000000;
        if (!(c < 1e6)) return 1000000;
        return static_cast<int>(c);
    };
    return {cell(point.x), cell(point.y), z};
}

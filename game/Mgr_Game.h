#pragma once

#include <string>
#include <vector>

#include "game/GameInfo.h"
#include "game/ZGrid3D.h"
#include "platform/base/Geometry.h"
#include "platform/base/RapidJson.h"
#include "storage/Item.h"
#include "storage/ItemID.h"

class GameEvents;
class Model;
class UI_Game;

namespace engine {
class Node;
}

// The level states held by the level-flow manager and advanced by the board.
namespace game {
enum State : int {
    None = -1,
    InitGame = 0,
    InitData = 2,
    InitCards = 3,
    InitBorderCard = 4,
    InitBackUnknown = 6,
    InitIceInsect = 7,
    InitBox = 8,
    CorrectCard = 9,
    FlyInLayers = 10,
    InitCollectPanel = 11,
    InitCat = 12,
    Playing = 13,
    GotoRevive = 16,
    DoRevive = 17,
    GotoRetry = 18,
    GotoReplay = 19,
    GotoFail = 20,
    GotoSuc = 22,
    WaitEffects = 23,
    GotoNext = 24,
    GotoWin = 28,
    RefreshOut = 29,
    RefreshSwap = 30,
    RefreshCorrect = 31,
    RefreshActive = 32,
    HintActiveCollect = 33,
    HintActive = 34,
    HintInactiveCollect = 35,
    HintInactive = 36,
    HintUndo = 37,
    DoUndo = 38,
    HintCollect = 39,
    CheckActive = 40,
    InitWinStreak = 42,
};
} // namespace game

// The level-flow manager: the level's document, score and target, the
// per-level statistics, the level state with the entry step of each change
// and every road out of play; the shuffled orders of the tile faces, the
// items gained and the grid geometry. Holds plain links to the board and the
// screen, which the scene owns.
class Mgr_Game {
public:
    static constexpr int kFaceCount = 25;
    static constexpr float kCellSize = 57.0f;
    static constexpr int kDefaultTarget = 500;

    static Mgr_Game* getInstance();
    Mgr_Game(const Mgr_Game&) = delete;
    Mgr_Game& operator=(const Mgr_Game&) = delete;
    virtual ~Mgr_Game();

    virtual UI_Game* getGameUI() const { return gameUI; }
    virtual void setGameUI(UI_Game* ui) { gameUI = ui; }
    virtual Model* getModel() const { return model; }
    virtual void setModel(Model* board) { model = board; }
    virtual int getLevel() const { return level; }
    virtual void setLevel(int n) { level = n; }
    virtual int getTipLucky() const { return tipLucky; }
    virtual void setTipLucky(int n) { tipLucky = n; }
    virtual int getTipLuckyLimit() const { return tipLuckyLimit; }
    virtual void setTipLuckyLimit(int n) { tipLuckyLimit = n; }
    virtual engine::Node* getCat() const { return cat; }
    virtual void setCat(engine::Node* node) { cat = node; }
    virtual engine::Node* getBee() const { return bee; }
    virtual void setBee(engine::Node* node) { bee = node; }
    // The spare integer; the non-const getTypes below is the face order.
    virtual int getTypes() const { return types; }
    virtual void setTypes(int n) { types = n; }
    virtual bool init();
    virtual void onClear(bool construct);

    // Where statistics, the banner and the rate count go; none drops them.
    void setEvents(GameEvents* listener) { events = listener; }

    // Start-up: the face orders.
    void onInit();
    // Background and foreground: the board's pause and resume.
    void onPause();
    void onResume();
    // The screen and its board register while the screen builds.
    void onInitGame(UI_Game* ui, Model* board);

    // A level from the level tab: the level values reset, the document
    // loaded; the caller then changes scene.
    void gotoGame(int levelNumber, bool addGrid);
    // The level's document and its target (2 x "score").
    void loadGame(int levelNumber);

    // Runs the state's entry step now, or with a positive delay as a delayed
    // action on the board (dropped when there is no board).
    void setState(int newState, float delay = 0);
    int getState() const { return state; }
    bool isPlaying() const { return state == game::Playing; }

    rapidjson::Document& getLevelDoc() { return levelDoc; }
    GameInfo& getGameInfo() { return info; }
    const GameInfo& getGameInfo() const { return info; }

    // The tutorial clip of levels 1 to 4, else play at once.
    void showTutorial();
    void gotoPlay();
    void gotoWinStreak() { gotoPlay(); }

    // The roads out of play.
    void gotoRevive();
    void doRevive(bool revive, bool byVideo);
    void gotoFail();
    void gotoSuc();
    void doPass();
    void gotoReplay();
    void gotoNext();
    void gotoMap(bool flag);
    void gotoWin();

    // Adds the points to the level and shows them on the board and the bar.
    void addScoreEffect(int points, float scale, const engine::Vec2& position, const std::string& clip,
                        const std::string& font);
    int targetScore() const { return scoreTarget; }
    void setTargetScore(int target) { scoreTarget = target; }
    int getTotalScore() const { return totalScore; }
    // The score bar's percent: capped at 100, and 100 for a target of 0.
    int scorePercent() const;
    // The stars of a score against a target: 1, 2, 3 at 33, 66, 99 percent;
    // a target of 0 gives 3 for a positive score, else 0.
    static int starsFor(int score, int target);

    // Runs a booster on the board, only in play; counted when it ran.
    bool useItem(int id);
    bool isUsedProp() const;
    void autoTipProp(int id);
    void showFinger(const engine::Vec2& position, float seconds);

    // Items gained, for the items-received popup; each also granted.
    void addItem(ItemID id, int amount, int source);
    void addItem(const std::string& name, int amount, int source);
    void addItem(const Item& item, int source);
    void addItem(const std::vector<Item>& list, int source);
    // One {"id", "amount"} object or an array of them; others are skipped.
    void addItem(const rapidjson::Value& value, int source);
    const std::vector<Item>& getItems() const { return items; }
    void clearItems() { items.clear(); }

    // Faces.
    void randomTile();
    const std::vector<int>& getTypes() { return tileOrder; }
    int getType(int i) const;
    int getChallengeType(int i) const;
    // The faces a level deals for a document asking for n: one more per ten
    // levels passed since the day rollover, three at most.
    int realCardTypes(int n) const;
    void changeTiles();

    // Theme files.
    static std::string getBgFile(int theme);
    static std::string getThemeFile(int theme);
    static std::string getThemePlist(int theme);

    // Geometry: a cell is 57 x 57 design pixels.
    static engine::Vec2 grid3dToVec2(const ZGrid3D& cell);
    static ZGrid3D vec2ToGrid3d(const engine::Vec2& point, int z);

    // Kept for features nothing opens.
    void gotoRetry();
    void gotoLevel(bool flag);
    void onFailRetry() {}
    void onReset();
    void giveUpGame();
    void showSupply();
    int countHard(int levelNumber);
    bool needTipLucky() const { return tipLucky >= tipLuckyLimit; }
    void resetTipLucky(bool flag);
    bool isContinue() const { return continueFlag; }
    void setContinue(bool flag) { continueFlag = flag; }
    void initBee() {}
    void resetBee() {}
    void clearDragonBones() {}
    void randomSupply() {}
    bool isCanRevive() const { return true; }

protected:
    Mgr_Game();

private:
    static Mgr_Game* _gInstance;
    static void shuffle(std::vector<int>& order);

    GameEvents& listener() const;
    // The per-level reset: statistics, score and the spare integer.
    void resetLevel();
    // Opens the panel with the screen beneath as its parent; false when no
    // panel stands afterwards (no screen, or nothing could be made).
    bool pushOverScreen(int flag, const std::string& data);

    rapidjson::Document levelDoc;
    int state = game::None;
    std::vector<Item> items;
    std::vector<int> tileOrder;
    std::vector<int> challengeOrder;
    UI_Game* gameUI = nullptr;
    Model* model = nullptr;
    int level = 0;
    GameInfo info;
    int totalScore = 0;
    int scoreTarget = kDefaultTarget;
    int tipLucky = 0;
    int tipLuckyLimit = 0;
    bool continueFlag = false;
    int types = 0;
    engine::Node* cat = nullptr;
    engine::Node* bee = nullptr;
    GameEvents* events = nullptr;
};

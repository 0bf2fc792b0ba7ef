#pragma once

#include <string>
#include <vector>

#include "game/ZGrid3D.h"
#include "platform/base/Geometry.h"
#include "platform/base/RapidJson.h"

class Model;
class UI_Game;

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

// The level-flow manager: the level's document, score and target, the level
// state with the entry step of each change, the shuffled order of the tile
// faces and the grid geometry. Holds plain links to the board and the screen.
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
    virtual bool init();
    virtual void onClear(bool construct);

    // Start-up: the face orders.
    void onInit();
    // Background and foreground: the board's pause and resume.
    void onPause();
    void onResume();
    // The screen and its board register while the screen builds.
    void onInitGame(UI_Game* ui, Model* board);

    // Runs the state's entry step now, or with a positive delay as a delayed
    // action on the board (dropped when there is no board).
    void setState(int newState, float delay = 0);
    int getState() const { return state; }
    bool isPlaying() const { return state == game::Playing; }

    rapidjson::Document& getLevelDoc() { return levelDoc; }
    void showTutorial();
    void gotoPlay();

    // Adds the points to the level and shows them on the board.
    void addScoreEffect(int points, float scale, const engine::Vec2& position, const std::string& clip,
                        const std::string& font);
    int targetScore() const { return scoreTarget; }
    void setTargetScore(int target) { scoreTarget = target; }
    int getTotalScore() const { return totalScore; }
    // The score bar's percent: capped at 100, and 100 for a target of 0.
    int scorePercent() const;

    // Faces.
    void randomTile();
    const std::vector<int>& getTypes() { return tileOrder; }
    int getType(int i) const;
    int getChallengeType(int i) const;
    // The faces a level deals for a document asking for n: one more per ten
    // levels passed since the day rollover, three at most.
    int realCardTypes(int n) const;
    void changeTiles();

    // Geometry: a cell is 57 x 57 design pixels.
    static engine::Vec2 grid3dToVec2(const ZGrid3D& cell);
    static ZGrid3D vec2ToGrid3d(const engine::Vec2& point, int z);

protected:
    Mgr_Game();

private:
    static Mgr_Game* _gInstance;
    static void shuffle(std::vector<int>& order);

    rapidjson::Document levelDoc;
    int state = game::None;
    std::vector<int> tileOrder;
    std::vector<int> challengeOrder;
    UI_Game* gameUI = nullptr;
    Model* model = nullptr;
    int level = 0;
    int totalScore = 0;
    int scoreTarget = kDefaultTarget;
};

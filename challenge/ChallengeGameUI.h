#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/Mgr_Game.h"
#include "game/ZDirection.h"
#include "game/ZGrid3D.h"
#include "platform/base/Geometry.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "scene/UI_Base.h"

class Card;

namespace zone {
struct Challenge;
struct TaskInfo;
} // namespace zone

namespace engine {
class Touch;
class Event;
} // namespace engine

// The challenge mode's play screen ("UIChallengeGame"): rows of seven tiles
// rise from below a fixed step a frame, a new row joining whenever they have
// risen 100. Three selected tiles of one face are removed and the tiles above
// close up; removed tiles of a target face fly to their counter at the top.
// Every counter met wins the stage, the top tile reaching the line loses it.
// The board keeps its own level state apart from the level-flow manager's.
class ChallengeGameUI : public UI_Base {
public:
    static constexpr int kColumns = 7;
    static constexpr float kCellWidth = 112;
    static constexpr float kCellHeight = 110;
    static constexpr float kRisePerFrame = 0.27f;
    static constexpr float kRowRise = 100;

    static ChallengeGameUI* create(const std::string& name) { return createPanel<ChallengeGameUI>(name); }
    ~ChallengeGameUI() override;

    using UI_Base::onShowUI;
    void onExit() override;
    void initWidgets() override;
    void onEnterTransitionCallback() override;
    void onEnterUICallback() override;
    void onShowUI(const UiIntent& intent) override;
    void onUpdate(float dt) override;
    void onTEnd(Widget* widget) override;
    // The idle board leaves as its back button does: the base rule would
    // take it off the stack with nothing beneath.
    void onTouchKeyBack() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    // A cancelled finger lets go of its tile without a tap.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // --- set-up
    void resetData();
    void initTarget();
    void initCards();
    void createCards(int row);
    Card* createCard();
    Card* createCard(int type, int index);
    void addCardToStage(Card* tile);
    static void addCardToMap(Card* tile, std::map<ZGrid3D, Card*>& map);
    static void removeCardFromMap(const ZGrid3D& cell, std::map<ZGrid3D, Card*>& map);

    // --- state
    void setGameState(game::State state);
    void gotoUi(UIFlag flag, const std::string& data);
    void gotoReplay();
    void updateWarning();
    void updateTarget(engine::Node* counter, const zone::TaskInfo& target);
    bool isComplete() const;
    // The height test of the play tick: Playing, GotoFail or WaitEffects.
    game::State checkState() const;

    // --- touch
    void touchOn(engine::Touch* touch);
    void touchOff(engine::Touch* touch, bool tap);
    Card* findTouchCard(const engine::Vec2& worldPoint) const;
    static int correctFloat(float v);
    bool isInGameRect(const engine::Vec2& worldPoint) const;
    void dealTouch(Card* tile);
    void selectOn(Card* tile);
    void selectOff(Card* tile);
    void dealSelectCards();

    // --- removal
    void removeCardFromStage(Card* tile);
    engine::skeletal::ArmatureDisplay* playRemoveEft(Card* tile, const std::string& animation);
    void animListener(engine::skeletal::ArmatureDisplay* display, const std::string& animation);
    void flyToTarget(engine::skeletal::ArmatureDisplay* display);
    void dealAround(Card* removed);

    // --- lookups
    Card* findTopCard() const;
    Card* findBottomCard() const;
    static ZGrid3D findZGrid3D(const ZGrid3D& cell, ZDirection direction);
    Card* findCard(const ZGrid3D& cell, ZDirection direction) const;
    static engine::Vec2 gridToVec2(const ZGrid3D& cell);
    static ZGrid3D vec2ToGrid(const engine::Vec2& point);
    static int grid3dToZ(const ZGrid3D& cell);
    engine::Node* findTargetNode(int face) const;
    float worldHeight(const Card* tile) const;

    game::State getGameState() const { return gameState; }
    const std::map<ZGrid3D, Card*>& getCardMap() const { return cardMap; }
    const std::map<ZGrid3D, Card*>& getSelectMap() const { return selectMap; }
    const std::vector<Card*>& getRemoveCards() const { return removeCards; }
    const std::map<int, engine::Node*>& getTargetMap() const { return targetMap; }
    Card* getTopCard() const { return topCard; }
    int getCurRow() const { return curRow; }
    int getLimitY() const { return limitY; }
    int getTypeCount() const { return typeCount; }
    std::size_t getTouchCount() const { return touchMap.size(); }
    std::size_t getEffectCount() const { return dbAnims.size(); }
    engine::Node* getParentNode() const { return parentNode; }
    engine::Node* getWarning() const { return warning; }
    const engine::Rect& getGameRect() const { return gameRect; }
    zone::Challenge* getChallenge() const { return challenge; }

protected:
    friend class UI_Base;
    ChallengeGameUI() = default;

private:
    // The target counted by the counter's tag, once its piece has landed.
    void countTarget(engine::Node* counter);
    void releaseTouches();

    zone::Challenge* challenge = nullptr;
    engine::Node* stageNode = nullptr;
    engine::Node* parentNode = nullptr;
    std::map<ZGrid3D, Card*> cardMap;
    std::map<ZGrid3D, Card*> selectMap;
    std::vector<Card*> removeCards;
    std::map<int, engine::Node*> targetMap;
    int curRow = 0;
    int limitY = 0;
    Card* topCard = nullptr;
    float riseSum = kRowRise;
    int typeCount = 8;
    game::State gameState = game::None;
    std::map<engine::Touch*, Card*> touchMap;
    engine::Rect gameRect;
    std::vector<engine::RefPtr<engine::skeletal::ArmatureDisplay>> dbAnims;
    engine::Node* warning = nullptr;
};

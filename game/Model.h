#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/Card.h"
#include "game/ZDirection.h"
#include "game/ZGrid3D.h"
#include "game/ZType.h"
#include "platform/scene/Layer.h"
#include "platform/base/Ref.h"
#include "platform/ui/Widget.h"

class ColorBall;
class Fork;
class Missile;

namespace engine {
class EventCustom;
class Label;
class Touch;
namespace skeletal {
class ArmatureDisplay;
class EventObject;
} // namespace skeletal
namespace ui {
class LoadingBar;
} // namespace ui
} // namespace engine

// The board of one level: the tiles in layers on the grid, filed by cell,
// layer, face and border line; the tray; and the per-frame work of the level
// states. Owned by the in-level screen; reset and refilled between levels.
class Model : public engine::Layer {
public:
    using CellMap = std::map<ZGrid3D, Card*>;
    using FaceMap = std::map<ZType, CellMap>;

    // Design pixels of one cell.
    static constexpr float kCellSize = 57.0f;
    static constexpr int kDefaultPlaces = 7;
    // The default border box; the lines never move inside it.
    static constexpr int kLeft = -6;
    static constexpr int kRight = 7;
    static constexpr int kUp = 8;
    static constexpr int kDown = -7;
    static constexpr float kMaxScale = 0.85f;
    static constexpr float kComboSeconds = 5.0f;
    static constexpr int kMaxCombo = 5;
    static constexpr float kIdleHintSeconds = 5.0f;
    static constexpr const char* kCollectFile = "prefabs/CollectNode.csb";
    static constexpr const char* kWarningFile = "prefabs/Warning.csb";
    static constexpr const char* kComboFile = "prefabs/ComboEft.csb";
    // The level flow's delayed state changes run on the board under this tag.
    static constexpr int kTagDelayedState = 1100;
    static constexpr int kReviveSteps = 3;

    ENGINE_CREATE_FUNC(Model)
    ~Model() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    virtual bool getReplace() const { return replace; }
    virtual void setReplace(bool on) { replace = on; }
    virtual Card* getUnknownOn() const { return unknownOn; }
    virtual void setUnknownOn(Card* tile) { unknownOn = tile; }
    virtual bool getCollected() const { return collected; }
    virtual void setCollected(bool on) { collected = on; }
    virtual bool getGrow() const { return grow; }
    virtual void setGrow(bool on) { grow = on; }
    virtual bool getAutoHint() const { return autoHint; }
    virtual void setAutoHint(bool on) { autoHint = on; }
    virtual void onClear(bool construct);
    // Every frame, every 0.1 s and every second, from the in-level screen.
    virtual void onUpdate(float dt);
    virtual void onUpdateA(float dt);
    virtual void onUpdateB(float dt);
    virtual void onResume();
    virtual void onPause();

    // --- maps
    engine::Node* getLayerParent(int layer);
    void addCardToMap(Card* tile);
    void removeCard(Card* tile, bool withNeighbours);
    void removeCardAllMap(Card* tile);
    void updateTypeMap(Card* tile);
    void addCardToTypeMap(Card* tile, FaceMap& faces);
    void removeCardFromTypeMap(Card* tile, FaceMap& faces);
    void addCardToMap(Card* tile, const ZGrid3D& cell, CellMap& cells, bool replaceFiled);
    void addCardToMap(Card* tile, CellMap& cells, bool replaceFiled);
    void removeCardFromMap(const ZGrid3D& cell, CellMap& cells);
    void removeCardFromMap(Card* tile, CellMap& cells);
    bool isBeCovered(Card* tile) const;
    void initActiveCards(int layer);

    // --- look-ups
    // The top-most tile under a screen point, or null.
    Card* findTouchCard(const engine::Vec2& point) const;
    Card* findCard(const engine::Vec2& point) const { return findTouchCard(point); }
    static Card* findCard(const ZGrid3D& cell, const CellMap& cells);
    Card* findCard(const ZGrid3D& cell, ZDirection d) const;
    Card* findCard(Card* tile, ZDirection d) const;
    static Card* findCard(Card* tile, const CellMap& cells, ZDirection d);
    static ZGrid3D findZGrid3D(const ZGrid3D& cell, ZDirection d);
    void findAroundCards(Card* tile, std::vector<Card*>& out) const;
    bool isAloneCard(Card* tile) const;
    Card* findBelow(Card* tile, Card::Type kind) const;
    static int grid3dToZ(const ZGrid3D& cell) { return cell.x - cell.y + 100; }

    // --- border lines
    ZDirection isBorderGrid3D(const ZGrid3D& cell) const;
    ZDirection checkBorderDir(const ZGrid3D& cell, bool extend);
    void addBorderCard(ZDirection d, Card* tile, const ZGrid3D& cell);
    bool removeBorderCard(ZDirection d, const ZGrid3D& cell);
    bool handleBorder(ZDirection d);
    void updateBorderCard(ZDirection d, int line);
    void checkAutoScale(Card* tile);

    // --- the level build
    void initData();
    void initNormalType(int amount);
    void initCards();
    void initSpecialCards(int state);
    // Places the document's count of overlays of one kind on tiles drawn from the list.
    void initSpecialCards(Card::Type kind, std::vector<Card*>& candidates, const rapidjson::Value& doc);
    // Takes one tile out of the list, the first twice as likely; null when empty.
    static Card* randomGetCard(std::vector<Card*>& cards);
    // An index below n by the same rule; n must not be 0.
    static std::size_t randomIndex(std::size_t n);
    void correctCard();
    void initCollectPanel();
    void initCat();
    void startCheckActive() { initCat(); }
    void initBorderCard();
    void autoScale();
    void resetData();
    void onReset();
    void changeTiles();

    // --- touch and the tray
    void touchOn(engine::Touch* touch);
    void touchOff(engine::Touch* touch);
    void touchOff(Card* tile, bool forced);
    bool collectCard(Card* tile, bool emphasise);
    static engine::Vec2 countPlacePos(int slot);
    int remaindPlace() const { return placeCount - static_cast<int>(collectCards.size()); }
    int findPlaceIndex(Card* tile) const;
    void recordCard(Card* tile) { recordCards.push_back(tile); }
    void doReplaceCard(int from);
    // One more tray slot, once: only while the tray's add button shows.
    void doAddGrid();
    // The tray's "Add" button: in play it opens the extra-slot offer.
    void onAddGridTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // --- matching, combo, score, the end of play
    void dealCollectCard();
    engine::Vec2 dealEliminate(Card* tile, int slot);
    void updateCombo(bool match);
    void dealScore(int level, const engine::Vec2& point);
    void addScoreEffect(int points, float scale, const engine::Vec2& point, const std::string& clip,
                        const std::string& font);
    void updateWarning();
    void returnCard(Card* tile);
    int checkGameOver() const;
    void gotoWin();
    int remaindCard() const { return remaindCardCount; }

    // --- undo, revive, the extra slot and the boosters the level flow runs;
    // true from the boosters when they ran
    bool doUndo(bool revive);
    // Flies the tile back to its cell and files it there again.
    void resetCard(Card* tile);
    void doRevive();
    bool doHint(bool idle);
    bool doRefresh();
    void initWinStreak();

    // --- hints: a set of three equal tiles the player could make next. The
    // idle hint only points it out; the booster collects its board tiles.
    using FaceGroups = std::map<ZType, std::vector<Card*>>;
    // One step of the search cascade for the states 33 to 37.
    void autoHintCard(int state);
    // Completes a run of the tray, the right-most run first.
    bool hintActiveCollect(std::vector<Card*>& out, bool covered, bool anySlots);
    // Three board tiles of one face.
    bool hintActive(std::vector<Card*>& out, bool covered);
    bool hintNormal(std::vector<Card*>& out, const FaceMap& activeMap, bool covered);
    bool dealHintNormalCard(std::vector<Card*>& set, const FaceMap& map, bool covered);
    bool hintSpecial(std::vector<Card*>& out, const FaceMap& map, bool forced);
    static void filterHintCard(std::vector<Card*>& out, const ZType& face, const FaceMap& map, bool forced);
    static void filterHintMapCard(FaceGroups& out, const FaceMap& map, bool forced, int kind);
    bool hintInactiveCollect(std::vector<Card*>& out) { return hintActiveCollect(out, true, false); }
    bool hintInactive(std::vector<Card*>& out) { return hintActive(out, true); }
    bool hintEnd(std::vector<Card*>& out) { return hintActiveCollect(out, true, true); }
    bool findTipCard(const ZType&, std::vector<Card*>&, const FaceMap&) { return false; }
    bool canHint() const;
    void autoTipCard(float dt);
    void resetTipTimer() { tipTimer = 0; }
    void clearTipCard(Card* tile, bool resetTimer);
    // Points at a booster button, or at the tray's "Add" button.
    void autoTipProp(int id);
    void autoTipAdd();
    const std::vector<Card*>& getTipCards() const { return tipCards; }
    const std::vector<Card*>& getHintCards() const { return hintCards; }

    // --- the shuffle: the states 29 to 32
    void refreshCardMap(int state);
    bool swapTwoCard(Card* a, Card* b, bool force);
    const std::vector<Card*>& getRefreshCards() const { return refreshCards; }
    // --- special tiles and overlays: rules the deal never brings into play
    // (only plain tiles are dealt), kept for content that would.
    // The neighbours of a removed tile; `hit` breaks their ice, grass and insects.
    void dealAround(Card* tile, bool hit);
    void dealInsect();
    void dealBox();
    void dealGrass() { grow = false; }
    // The deadlock breaker: true when it cleared an overlay.
    bool dealNoCardOpera();
    // Opens a face-down overlay and breaks the lowest ice or insect.
    void clearOn(Card* tile);
    void dealFork(Card* fork);
    void dealColor(Card* color);
    void dealMissile(Card* missile, bool dieOnly);
    void filterInsectCard(std::vector<Card*>& out) const;
    static void filterColorCard(FaceMap& out, const FaceMap& map);
    static void filterMissileCard(FaceMap& out, const FaceMap& map);
    // Three tiles that make a set, faces of `groupsA` first, filled up from `groupsB`.
    static bool findEliminate(const FaceMap& groupsA, const FaceMap& groupsB, std::vector<Card*>& out);
    // Moves a dying tile or overlay under the board node and lists it once.
    void addCardToRemove(Card* tile);
    Card* getForkTarget() const { return targetCard; }
    const std::vector<Card*>& getPizzaCards() const { return pizzaCards; }
    const std::vector<Card*>& getInsectCards() const { return insectCards; }
    const CellMap& getBoxMap() const { return boxMap; }
    const CellMap& getGrassMap() const { return grassMap; }
    const std::vector<Fork*>& getForks() const { return forks; }
    const std::vector<ColorBall*>& getColorBalls() const { return colorBalls; }
    const std::vector<Missile*>& getMissiles() const { return missiles; }

    // --- die effects
    void playDieEft(Card* tile, engine::Node* parent);
    void animListener(engine::skeletal::ArmatureDisplay* display);

    // A tile flying back from the tray to the board is in no list until it
    // lands; the reset returns whatever is still listed here.
    void addReturnCard(Card* tile);
    void removeReturnCard(Card* tile);

    // --- state for the level flow, tests and tools
    int getLeft() const { return left; }
    int getRight() const { return right; }
    int getUp() const { return up; }
    int getDown() const { return down; }
    int getLayers() const { return layers; }
    int getLayerIndex() const { return layerIndex; }
    int getCombo() const { return combo; }
    float getComboTime() const { return comboTime; }
    float getTipTimer() const { return tipTimer; }
    int getPlaceCount() const { return placeCount; }
    void setPlaceCount(int n) { placeCount = n; }
    int getFlyDir() const { return flyDir; }
    const std::vector<ZType>& getFaces() const { return faces; }
    const std::vector<ZType>& getDeck() const { return deck; }
    const CellMap& getCardMap() const { return cardMap; }
    const std::map<int, CellMap>& getLayerMap() const { return layerMap; }
    const std::map<ZDirection, CellMap>& getBorderMap() const { return borderMap; }
    const FaceMap& getActiveTypeMap() const { return activeTypeMap; }
    const FaceMap& getInactiveTypeMap() const { return inactiveTypeMap; }
    const std::vector<Card*>& getCollectCards() const { return collectCards; }
    const std::vector<Card*>& getRecordCards() const { return recordCards; }
    const std::vector<Card*>& getRemoveCards() const { return removeCards; }
    const std::vector<Card*>& getReturnCards() const { return returnCards; }
    using TouchMap = std::map<engine::Touch*, engine::RefPtr<Card>>;
    const TouchMap& getTouchMap() const { return touchMap; }
    std::size_t getDieEffectCount() const { return dbAnims.size(); }
    engine::Node* getBgNode() const { return bgNode; }
    engine::Node* getCollectPanel() const { return collectPanel; }
    engine::Node* getCollectNode() const { return collectNode; }
    engine::Node* getWarning() const { return warning; }
    engine::Node* getComboEft() const { return comboEft; }

protected:
    Model();

private:
    static engine::Vec2 flyOffset(int direction);
    static int nextFlyDir(int direction);
    // The tiles a removed tile leaves uncovered become Active.
    void activateUncovered(Card* tile, const ZGrid3D& anchor);
    void stepActivation(int state);
    void stepFlyIn();
    // A found set: pointed out by the idle hint, else handed to the collection.
    void foundHint(std::vector<Card*>& set, int next);
    void stepHintCollect();
    void stepRefreshSwap();
    void stepPlay(float dt);
    // The flying pieces, every frame: each reaching a stage gets its step.
    void dealPieces();
    // A colour or missile tile's set of three, searched in the filtered groups.
    bool findPieceTargets(void (*filter)(FaceMap&, const FaceMap&), std::vector<Card*>& set,
                          std::vector<ZType>* uncoveredFaces, std::vector<ZType>* coveredFaces);
    // An overlay dies on its tile and goes to the dying list.
    void killOn(Card* tile, Card* overlay);
    // Exchanges the cells of two board tiles in every board map.
    void exchangeCells(Card* a, Card* b);
    void returnPieces();
    void dropStaleTouches();
    void releaseTouches();
    void showComboBar();
    void stepRevive();
    // The end of a tile's flight back from the tray.
    void landCard(Card* tile);
    // A tile's cells hide every tile filed under them in lower layers.
    void coverBelow(Card* tile);
    void clearTipCardsFor(Card* tile);
    static void returnTiles(std::vector<Card*>& tiles);
    // Draws a new tile as a face, from the build's reading of its kind.
    void initTile(Card* tile, int type, int index);

    bool replace = false;
    Card* unknownOn = nullptr;
    bool collected = false;
    bool grow = false;
    bool autoHint = false;
    int left = kLeft;
    int right = kRight;
    int down = kDown;
    int up = kUp;
    int layers = 0;
    int layerIndex = 0;
    int combo = 0;
    int remaindCardCount = 0;
    float comboTime = 0;
    float tipTimer = 0;
    int reviveSteps = 0;
    // The scale the board is at or zooming to.
    float zoomTarget = 1.0f;
    engine::Node* comboEft = nullptr;
    engine::Node* comboNum = nullptr;
    engine::Node* warning = nullptr;
    engine::ui::Widget* addButton = nullptr;
    int flyDir = 0;
    std::vector<ZType> faces;
    std::vector<ZType> deck;
    std::vector<int> faceAmounts;
    // The kinds' entries as this build read them.
    std::array<std::optional<Card::Look>, Card::kTypeCount> looks;
    CellMap cardMap;
    std::map<int, CellMap> layerMap;
    std::map<ZDirection, CellMap> borderMap;
    std::map<int, engine::Node*> layerParents;
    FaceMap activeTypeMap;
    FaceMap inactiveTypeMap;
    std::vector<Card*> collectCards;
    std::vector<Card*> recordCards;
    std::vector<Card*> refreshCards;
    std::vector<Card*> pizzaCards;
    std::vector<Card*> tipCards;
    std::vector<Card*> hintCards;
    std::vector<Card*> removeCards;
    std::vector<Card*> specialCards;
    CellMap boxMap;
    CellMap grassMap;
    std::vector<Card*> insectCards;
    std::vector<Fork*> forks;
    std::vector<ColorBall*> colorBalls;
    std::vector<Missile*> missiles;
    std::vector<engine::RefPtr<engine::skeletal::ArmatureDisplay>> dbAnims;
    int placeCount = kDefaultPlaces;
    // References: a tile under a held finger can be matched and pooled.
    TouchMap touchMap;
    // The special-tile rules' held tile, and the pizza tile the forks knock.
    Card* holdCard = nullptr;
    Card* targetCard = nullptr;
    std::vector<Card*> returnCards;
    engine::Node* bgNode = nullptr;
    engine::Node* collectPanel = nullptr;
    engine::Node* collectNode = nullptr;
    engine::Node* winStreakNode = nullptr;
    engine::ui::LoadingBar* comboBar = nullptr;
};

#pragma once

#include <map>
#include <string>

#include "game/ZDirection.h"
#include "game/ZGrid3D.h"
#include "platform/base/Geometry.h"
#include "scene/UI_Base.h"

class Card;

namespace engine::ui {
class Text;
}

// A developer's tool for drawing level documents by hand: tiles placed,
// moved and removed by touch layer by layer on the board's grid, counted,
// the board's border lines tracked, and the level written as a document
// the game plays. No panel of the game opens it.
class UI_EditorLevel : public UI_Base {
public:
    using CellMap = std::map<ZGrid3D, Card*>;

    // The border lines a new level starts from, in cells.
    static constexpr int kLeft = -6;
    static constexpr int kRight = 7;
    static constexpr int kDown = -7;
    static constexpr int kUp = 8;
    // Level numbers a document can be saved under.
    static constexpr int kMaxLevel = 9999;
    static constexpr float kLongPress = 1.2f;
    static constexpr float kTapWindow = 0.3f;

    static UI_EditorLevel* create(const std::string& name) { return createPanel<UI_EditorLevel>(name); }
    ~UI_EditorLevel() override;

    // The folder the editor writes into, ending in '/'; by default "editor/"
    // under the writable path. An empty name restores that.
    static void setSaveFolder(const std::string& folder);
    static std::string getSaveFolder();
    // The level a typed name stands for: only a whole number from 1 to
    // kMaxLevel, digits alone; 0 for anything else.
    static int levelNumberOf(const std::string& text);

    void initWidgets() override;
    void onEnterUICallback() override;
    void onTEnd(Widget* widget) override;
    void onUpdateA(float dt) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    void loadGame(int level);
    // Writes the document under the "Level" field's number; false, writing
    // nothing, when that is no level number or the file cannot be written.
    bool saveGame();
    // Every tile back to the pool and the level as a new one starts.
    void resetGame();

    void onSingleClick() {}
    void onThreeClick() {}
    void onDoubleClick(const engine::Vec2& point);
    // Where a cell lies against the lines (corners included); with `update`
    // lines the cell lies beyond move out to it.
    ZDirection checkBorderDir(const ZGrid3D& cell, bool update);
    Card* findBorderCard() const { return nullptr; }
    void autoScale();
    void updateLayerCard(int layer, bool shown);
    static void addCardToOtherMap(Card* tile, CellMap& map);

    int getLeft() const { return left; }
    int getRight() const { return right; }
    int getDown() const { return down; }
    int getUp() const { return up; }
    int getLayer() const { return layer; }
    int getTopLayer() const { return topLayer; }
    int getTotal() const { return total; }
    const std::map<int, CellMap>& getLayerMap() const { return layerMap; }
    engine::Node* getBoard() const { return board; }
    Card* getTileInHand() const { return inHand; }

protected:
    friend class UI_Base;
    UI_EditorLevel() = default;

private:
    void initGrid();
    void initFields();
    ZGrid3D cellAt(const engine::Vec2& point) const;
    Card* tileAt(const ZGrid3D& cell) const;
    Card* newTile(int face);
    engine::Node* layerParent(int layerNumber);
    bool canPlace(const Card* tile) const;
    // Files a tile on its layer at its cell; `borders` lets it move the lines.
    void placeTile(Card* tile, bool borders);
    // Takes a tile out of the maps (not the pool).
    void takeOut(Card* tile);
    void removeTile(Card* tile);
    void followBorders(const ZGrid3D& cell, Card* tile);
    // A side left empty moves inwards, collecting the cells on its new line.
    void shrinkSide(ZDirection side);
    void collectLine(ZDirection side);
    void dropInHand();
    void changeLayer(int to);
    void refreshLabels();
    void onLongPress(float dt);
    void onTap(const engine::Vec2& point);
    std::string fieldText(const char* name) const;
    int fieldNumber(const char* name) const;
    void setField(const char* name, int value);
    void setField(const char* name, const std::string& value);
    engine::ui::Text* field(const char* name) const;

    bool levelPanelShown = false;
    engine::Node* levelPanel = nullptr;
    engine::Node* gridLines = nullptr;
    engine::Node* board = nullptr;
    bool touching = false;
    bool moved = false;
    bool longPressed = false;
    float pressTime = 0;
    int taps = 0;
    engine::Vec2 touchPoint;
    Card* inHand = nullptr;
    std::map<int, CellMap> layerMap;
    std::map<ZDirection, CellMap> borderMap;
    std::map<int, engine::Node*> layerParents;
    int layer = 1;
    int topLayer = 1;
    int total = 0;
    int left = kLeft;
    int right = kRight;
    int down = kDown;
    int up = kUp;
    std::map<std::string, engine::ui::Text*> fields;
    engine::Node* gridBtn = nullptr;
    bool batch = false;
    int batchLevel = 1;
};

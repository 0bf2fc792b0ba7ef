/*
 * Drives the level editor by simulated touches on a loaded scene and checks the tiles, border
 * lines, zoom, labels and the level files it writes. The fixture gives each test its own asset
 * folder, set both as the editor's save folder and as a search path, so a saved level can be read
 * back by the game. Helpers turn board cells into screen points, and time must be stepped after a
 * touch, because taps, long presses and zooming run on the director's clock. One test carries a
 * level from editing through saving into play; others cover level names, the start panel and
 * damaged documents.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/Card.h"
#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "game/UI_EditorLevel.h"
#include "game/UI_EditorStart.h"
#include "platform/io/FileUtils.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/Text.h"
#include "storage/JsonTool.h"
#include "tests/support/LoadedSceneKit.h"
#include "tests/support/TempDir.h"

namespace {

using scenekit::LoadedSceneTest;

// Column and row on the board, used mostly as a tile's anchor; the layer is whichever one the
// editor is on.
struct Cell {
    int x;
    int y;
};

class LevelEditorTest : public LoadedSceneTest {
protected:
    void SetUp() override {
        LoadedSceneTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ThemeCard(0).plist");
        manager()->registerUI(uiflag::EditorStart,
                              [](const std::string& name) -> UI_Base* { return UI_EditorStart::create(name); });
        manager()->registerUI(uiflag::EditorLevel,
                              [](const std::string& name) -> UI_Base* { return UI_EditorLevel::create(name); });
        // The editor writes where the game then reads its levels.
        std::filesystem::create_directories(assets.file("levels"));
        // Save folder and search path must name the same place: levels are written to one and
        // looked up as "levels/level_N.json" under the other.
        UI_EditorLevel::setSaveFolder(assets.file("levels"));
        engine::FileUtils::getInstance()->addSearchPath(assets.path(), true);
    }
    // The save folder and the game manager outlive a test, so the folder, the manager's state and
    // its level document are emptied here for whichever suite runs next.
    void TearDown() override {
        UI_EditorLevel::setSaveFolder("");
        Mgr_Game::getInstance()->onClear(false);
        Mgr_Game::getInstance()->getLevelDoc().SetObject();
        LoadedSceneTest::TearDown();
    }

    // Opens the editor on the level named in the intent data and steps 40 frames for it to come
    // in. Returns null when no editor was made, so callers assert on the result before using it.
    UI_EditorLevel* openEditor(const std::string& level) {
        UiIntent intent;
        intent.flag = uiflag::EditorLevel;
        intent.data = level;
        auto* editor = dynamic_cast<UI_EditorLevel*>(manager()->pushUI(intent, nullptr));
        frames(40);
        return editor;
    }

    // The screen point in the anchor cell (x, y) of the board.
    engine::Vec2 at(UI_EditorLevel* editor, Cell c) const {
        // In board coordinates cell x spans s * (x - 1) to s * x, so subtracting half a cell gives
        // its middle: cell 0 lies just left of the origin, cell 1 just right. The conversion
        // includes the board's current zoom, so a point goes stale once the zoom changes.
        const float s = Mgr_Game::kCellSize;
        return editor->getBoard()->convertToWorldSpace(engine::Vec2(s * c.x - s / 2, s * c.y - s / 2));
    }
    // One tap, then past the double-tap window; the zoom settles too.
    void place(UI_EditorLevel* editor, Cell c) {
        tap(at(editor, c));
        engine::Director::getInstance()->stepSeconds(0.4f);
    }
    // Two taps three frames apart fall inside the double-tap window, which removes the tile. Both
    // use the point taken before the first tap; the wait afterwards lets the window close and the
    // zoom settle.
    void removeAt(UI_EditorLevel* editor, Cell c) {
        const engine::Vec2 p = at(editor, c);
        tap(p);
        frames(3);
        tap(p);
        engine::Director::getInstance()->stepSeconds(0.4f);
    }
    // Taps the middle of the named button. A missing button fails the test, but the assertion only
    // leaves this helper, so the caller carries on.
    void press(UI_EditorLevel* editor, const char* button) {
        engine::Node* node = editor->getRootNode()->seekByName(button);
        ASSERT_NE(node, nullptr) << button;
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        frames(2);
    }
    // Order is left, right, down, up; the saved document's border puts up before down.
    static std::string lines(const UI_EditorLevel* e) {
        return std::to_string(e->getLeft()) + " " + std::to_string(e->getRight()) + " " +
               std::to_string(e->getDown()) + " " + std::to_string(e->getUp());
    }
    // Reads a field of either shape: a plain label, or an input holding its label in a child named
    // "Text". Gives "?" when it finds neither, so a comparison fails visibly.
    static std::string text(UI_EditorLevel* editor, const char* field) {
        engine::Node* node = editor->getRootNode()->seekByName("LevelInfoPanel")->getChildByName(field);
        if (auto* label = dynamic_cast<engine::ui::Text*>(node)) return label->getString();
        auto* inner = node ? dynamic_cast<engine::ui::Text*>(node->getChildByName("Text")) : nullptr;
        return inner ? inner->getString() : "?";
    }
    // Only for input fields, which have the "Text" child; the field must exist.
    void setText(UI_EditorLevel* editor, const char* field, const std::string& value) {
        engine::Node* node = editor->getRootNode()->seekByName("LevelInfoPanel")->getChildByName(field);
        dynamic_cast<engine::ui::Text*>(node->getChildByName("Text"))->setString(value);
    }

    // gtest builds a new fixture for each test, so levels saved by one are not seen by the next.
    // As a member it also outlives TearDown.
    TempDir assets;
};

// A normal tile covers its anchor cell and the three up and to the right,
// and every covered cell counts for the lines.
TEST_F(LevelEditorTest, BorderLinesFollowThePlacedAndRemovedTiles) {
    struct Case {
        const char* name;
        std::vector<Cell> placed;
        std::vector<Cell> removed;
        const char* lines;  // left right down up
    };
    // The starting lines are -6 7 -7 8. An anchor at column 7 also covers column 8, so right
    // becomes 8, while an anchor at -9 covers -9 and -8, so left becomes -9. On removal a line
    // returns to the outermost remaining tile, but not inside its starting value.
    const Case cases[] = {
        {"inside keeps the starting lines", {{0, 0}}, {}, "-6 7 -7 8"},
        {"beyond the left line", {{-9, 0}}, {}, "-9 7 -7 8"},
        {"right edge counts the covered column", {{7, 0}}, {}, "-6 8 -7 8"},
        {"top edge counts the covered row", {{0, 8}}, {}, "-6 7 -7 9"},
        {"a corner moves two lines", {{-8, -9}}, {}, "-8 7 -9 8"},
        {"removing the outer tile falls back to the next", {{-7, 3}, {-9, 0}}, {{-9, 0}}, "-7 7 -7 8"},
        {"never back past the starting line", {{10, 0}}, {{10, 0}}, "-6 7 -7 8"},
        {"a tile below still holds the line", {{-10, 0}, {-10, 4}}, {{-10, 0}}, "-10 7 -7 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is saved in this loop, so level 900 opens with the same blank board for each
        // case.
        UI_EditorLevel* editor = openEditor("900");
        ASSERT_NE(editor, nullptr);
        for (Cell p : c.placed) place(editor, p);
        for (Cell p : c.removed) removeAt(editor, p);
        EXPECT_EQ(lines(editor), c.lines);
        EXPECT_EQ(editor->getTotal(), static_cast<int>(c.placed.size() - c.removed.size()));
        // The board zooms to keep the lines on screen.
        engine::Director::getInstance()->stepSeconds(0.4f);
        // Cell "left" reaches 1 - left cells from the origin, as cell 0 is already on the left
        // side. The starting lines give 7/7 and 8/8, a scale of 1; with left at -9 the width needs
        // 10 cells, so the scale is 7/10.
        const float expected =
            std::min(7.0f / std::max(1 - editor->getLeft(), editor->getRight()),
                     8.0f / std::max(1 - editor->getDown(), editor->getUp()));
        EXPECT_FLOAT_EQ(editor->getBoard()->getScale(), expected);
        press(editor, "BackBtn");
        frames(40);
        EXPECT_FALSE(manager()->isStacked(editor));
    }
}

TEST_F(LevelEditorTest, TilesOverlapNeverAndMoveByLongPress) {
    UI_EditorLevel* editor = openEditor("900");
    ASSERT_NE(editor, nullptr);
    place(editor, {0, 0});
    // A tile at (-1, 0) would share two cells with the first: it stays in hand.
    place(editor, {-1, 0});
    // The refused tile is in hand and not yet counted.
    EXPECT_EQ(editor->getTotal(), 1);
    ASSERT_NE(editor->getTileInHand(), nullptr);
    // Dragged to a free cell it lands there.
    dispatcher()->touchBegan(1, at(editor, {-1, 0}));
    dispatcher()->touchMoved(1, at(editor, {4, 0}));
    dispatcher()->touchEnded(1, at(editor, {4, 0}));
    engine::Director::getInstance()->stepSeconds(0.4f);
    EXPECT_EQ(editor->getTileInHand(), nullptr);
    EXPECT_EQ(editor->getTotal(), 2);
    // A long press lifts the first tile; it is dropped two cells down.
    dispatcher()->touchBegan(1, at(editor, {0, 0}));
    // Must outlast the long-press time; a shorter hold would not lift the tile.
    engine::Director::getInstance()->stepSeconds(1.3f);
    dispatcher()->touchMoved(1, at(editor, {0, -3}));
    dispatcher()->touchEnded(1, at(editor, {0, -3}));
    engine::Director::getInstance()->stepSeconds(0.4f);
    const UI_EditorLevel::CellMap& cells = editor->getLayerMap().at(1);
    // The map is keyed by covered cell, so the old anchor must be gone, and the tile's own grid
    // must agree with its new key.
    EXPECT_EQ(cells.count(ZGrid3D(0, 0, 1)), 0u);
    ASSERT_EQ(cells.count(ZGrid3D(0, -3, 1)), 1u);
    EXPECT_EQ(cells.at(ZGrid3D(0, -3, 1))->getGrid3D(), ZGrid3D(0, -3, 1));
    EXPECT_EQ(editor->getTotal(), 2);
    // Tiles on the current layer, then tiles in all layers.
    EXPECT_EQ(text(editor, "Amount"), "2-2");
}

// Tiles on layers 1, 2 and 4: the document names layer 4 as the top, so the
// game's reader builds all of them, and the level plays to its end.
TEST_F(LevelEditorTest, SavedLevelIsReadByTheGameAndPlays) {
    // A blank level 7 in front of the shipped one.
    assets.put("levels/level_7.json", "{}");
    UI_EditorLevel* editor = openEditor("7");
    ASSERT_NE(editor, nullptr);
    // Anchors three apart leave a free column or row between these two-cell-wide tiles.
    for (Cell c : {Cell{-4, 0}, Cell{-1, 0}, Cell{2, 0}, Cell{-4, -3}, Cell{-1, -3}, Cell{2, -3}}) place(editor, c);
    press(editor, "UpBtn");
    place(editor, {-9, 0});
    press(editor, "UpBtn");
    place(editor, {8, 0});
    EXPECT_EQ(editor->getRight(), 9);
    press(editor, "UpBtn");
    place(editor, {4, 4});
    place(editor, {6, 6});
    // Current layer, then top layer.
    EXPECT_EQ(text(editor, "Layer"), "4-4");
    EXPECT_EQ(editor->getTotal(), 10);
    // Back on layer 3 its one tile goes: the right line falls back, and an
    // empty layer cannot be left upwards.
    press(editor, "DownBtn");
    removeAt(editor, {8, 0});
    // The tile at 8 had pushed the line to 9. The outermost tile left, anchored at 6, covers up to
    // column 7, which is also the starting line.
    EXPECT_EQ(editor->getRight(), 7);
    press(editor, "UpBtn");
    EXPECT_EQ(editor->getLayer(), 3);
    EXPECT_EQ(text(editor, "Amount"), "0-9");
    setText(editor, "IceCard", "0");
    setText(editor, "BackCard", "2");
    press(editor, "SaveBtn");

    const std::string saved = engine::FileUtils::getInstance()->getStringFromFile(assets.file("levels/level_7.json"));
    // The whole text is compared, so key order counts. Cells come out sorted by x, then y, not in
    // the order placed. The emptied layer 3 has no key, and "layers" is the top layer's number, 4,
    // not the count of layers written.
    EXPECT_EQ(saved,
              "{\"types\":6,\"amount\":9,\"score\":45,\"back\":2,\"unknown\":0,\"grass\":0,\"box\":0,\"insect\":0,"
              "\"pizza\":0,\"color\":0,\"missile\":0,\"poker\":0,\"poker_type\":0,"
              "\"border\":{\"left\":-9,\"right\":7,\"up\":8,\"down\":-7},"
              "\"layer_1\":[{\"x\":-4,\"y\":-3,\"z\":1},{\"x\":-4,\"y\":0,\"z\":1},{\"x\":-1,\"y\":-3,\"z\":1},"
              "{\"x\":-1,\"y\":0,\"z\":1},{\"x\":2,\"y\":-3,\"z\":1},{\"x\":2,\"y\":0,\"z\":1}],"
              "\"layer_2\":[{\"x\":-9,\"y\":0,\"z\":2}],"
              "\"layer_4\":[{\"x\":4,\"y\":4,\"z\":4},{\"x\":6,\"y\":6,\"z\":4}],\"layers\":4}");

    // Out of the editor, into the level as the level tab goes there.
    press(editor, "BackBtn");
    frames(40);
    Mgr_Game* game = Mgr_Game::getInstance();
    game->onClear(false);
    game->onInit();
    game->loadGame(7);
    // Twice the saved score: 2 * 45.
    EXPECT_EQ(game->targetScore(), 90);
    Model* model = Model::create();
    scene->addChild(model, 1);
    // No game screen is made here, so the scene's scheduler drives the board: one update per frame
    // and one per tenth of a second.
    scene->schedule([model](float dt) { model->onUpdate(dt); }, "board.frame");
    scene->schedule([model](float dt) { model->onUpdateA(dt); }, 0.1f, "board.tenth");
    game->onInitGame(nullptr, model);
    game->setState(game::InitData);
    for (int i = 0; i < 600 && game->getState() != game::Playing; ++i) frames(1);
    engine::Director::getInstance()->stepSeconds(0.25f);
    ASSERT_EQ(game->getState(), game::Playing);
    // These tiles exist only if the reader goes past the missing layer_3 up to "layers".
    ASSERT_EQ(model->getCardMap().count(ZGrid3D(4, 4, 4)), 1u);
    ASSERT_EQ(model->getCardMap().count(ZGrid3D(6, 6, 4)), 1u);

    // Three of each face: take the free tiles face by face.
    for (int round = 0; round < 40 && !model->getCardMap().empty(); ++round) {
        std::map<ZType, std::vector<Card*>> byFace;
        for (const auto& [cell, tile] : model->getCardMap())
            if (tile->isActive()) byFace[tile->getCardType()].push_back(tile);
        Card* pick = nullptr;
        // Faces already in the tray come first, so a started triple is finished before the tray
        // fills with others.
        for (Card* inTray : model->getCollectCards())
            if (!byFace[inTray->getCardType()].empty()) pick = byFace[inTray->getCardType()].front();
        if (!pick && !byFace.empty()) pick = byFace.begin()->second.front();
        if (!pick) break;
        const float s = Model::kCellSize;
        const engine::Vec2 p = model->getBgNode()->convertToWorldSpace(
            engine::Vec2(s * pick->getGrid3D().x - s / 2, s * pick->getGrid3D().y - s / 2));
        dispatcher()->touchBegan(1, p);
        dispatcher()->touchEnded(1, p);
        engine::Director::getInstance()->stepSeconds(0.6f);
    }
    engine::Director::getInstance()->stepSeconds(2);
    EXPECT_TRUE(model->getCardMap().empty());
    EXPECT_TRUE(model->getCollectCards().empty());
    model->resetData();
}

TEST_F(LevelEditorTest, BadLevelNamesWriteNothing) {
    // A valid name is a plain number from 1 to 9999 without sign, spaces, leading zero or trailing
    // text; 0 means refused.
    for (const char* name : {"", "0", "-3", "07", "12abc", " 5", "5 ", "../5", "5/../../x", "1e3", "10000",
                             "99999999999", "+4"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(UI_EditorLevel::levelNumberOf(name), 0);
    }
    EXPECT_EQ(UI_EditorLevel::levelNumberOf("1"), 1);
    EXPECT_EQ(UI_EditorLevel::levelNumberOf("9999"), 9999);

    UI_EditorLevel* editor = openEditor("12");
    ASSERT_NE(editor, nullptr);
    place(editor, {0, 0});
    for (const char* name : {"../../escape", "0", "-1", "3x"}) {
        setText(editor, "Level", name);
        press(editor, "SaveBtn");
    }
    EXPECT_TRUE(std::filesystem::is_empty(assets.file("levels")));
    // The same button with a valid name does write, so the empty folder above was due to the
    // names.
    setText(editor, "Level", "12");
    press(editor, "SaveBtn");
    EXPECT_TRUE(std::filesystem::exists(assets.file("levels/level_12.json")));
}

// The start panel hands the typed number to the editor, which loads that
// level's document.
TEST_F(LevelEditorTest, StartPanelOpensTheTypedLevel) {
    assets.put("levels/level_33.json",
                 "{\"types\":5,\"amount\":2,\"score\":70,\"ice\":3,\"border\":{\"left\":-8},"
                 "\"layer_1\":[{\"x\":-8,\"y\":0,\"z\":1}],\"layer_3\":[{\"x\":2,\"y\":2,\"z\":3}],\"layers\":3}");
    UiIntent intent;
    intent.flag = uiflag::EditorStart;
    UI_Base* start = manager()->pushUI(intent, nullptr);
    frames(40);
    ASSERT_NE(start, nullptr);
    auto* field = dynamic_cast<engine::ui::Text*>(start->getRootNode()->seekByName("Level")->getChildByName("Text"));
    ASSERT_NE(field, nullptr);
    field->setString("33");
    engine::Node* button = start->getRootNode()->seekByName("EditorBtn");
    const engine::Size size = button->getContentSize();
    tap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    frames(60);
    auto* editor = dynamic_cast<UI_EditorLevel*>(manager()->getUi(uiflag::EditorLevel));
    ASSERT_NE(editor, nullptr);
    // The start panel waits beneath, hidden.
    EXPECT_TRUE(manager()->isStacked(start));
    EXPECT_EQ(start->getUIState(), UIState::Hide);
    EXPECT_EQ(text(editor, "Level"), "33");
    EXPECT_EQ(text(editor, "Type"), "5");
    EXPECT_EQ(text(editor, "Score"), "70");
    EXPECT_EQ(text(editor, "IceCard"), "3");
    EXPECT_EQ(text(editor, "Layer"), "3-3");
    EXPECT_EQ(editor->getTotal(), 2);
    // Only "left" is in the document's border; the other three keep their starting values.
    EXPECT_EQ(lines(editor), "-8 7 -7 8");
    // The tile is anchored at (2, 2), so finding it under (3, 3) shows that loading registers the
    // covered cells too, while the total still counts it once.
    EXPECT_EQ(editor->getLayerMap().at(3).count(ZGrid3D(3, 3, 3)), 1u);
}

// Numbers beyond the board in a damaged document stay within it: the lines
// and the zoom are computed from them.
TEST_F(LevelEditorTest, DamagedDocumentLoadsWithinTheBoard) {
    assets.put("levels/level_34.json",
               "{\"layers\":2147483647,\"border\":{\"left\":-2147483648,\"up\":\"high\"},"
               "\"layer_1\":[{\"x\":2147483647,\"y\":-2147483648},7,{\"x\":1}],\"amount\":\"two\"}");
    UI_EditorLevel* editor = openEditor("34");
    ASSERT_NE(editor, nullptr);
    // Left is held at -1000, and the text given for "up" leaves the starting 8. Right stays 7
    // despite a tile at column 1000: on loading, the lines come from the border, not from the
    // tiles.
    EXPECT_EQ(lines(editor), "-1000 7 -7 8");
    EXPECT_EQ(editor->getTopLayer(), 200);
    EXPECT_EQ(editor->getLayerMap().at(1).count(ZGrid3D(1000, -1000, 1)), 1u);
    // A missing y is read as 0, and z comes from the layer.
    EXPECT_EQ(editor->getLayerMap().at(1).count(ZGrid3D(1, 0, 1)), 1u);
    engine::Director::getInstance()->stepSeconds(0.4f);
    // Left at -1000 needs 1 + 1000 cells of width, far more than the height does.
    EXPECT_NEAR(editor->getBoard()->getScale(), 7.0f / 1001, 1e-6f);
}

} // namespace

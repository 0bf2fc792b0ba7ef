// The challenge board on the one scene over the shipped layouts: its rows
// and their rise, selecting and removing by touch, the fall, the top tile,
// the stage's outcome, and what replay and exit give back.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "challenge/ChallengeGameUI.h"
#include "core/Root_Object.h"
#include "game/Card.h"
#include "game/Mgr_Game.h"
#include "platform/base/Random.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "scene/UI_Load.h"
#include "storage/Challenge.h"
#include "tests/support/LoadedSceneKit.h"

namespace {

using scenekit::events;

// Plays the board frame by frame: a test fixes the faces and targets it needs, taps cells at their
// world position, runs a number of frames and reads the board's maps and state. Row 0 is the
// highest at the start, and new rows join below it with a falling y while the board rises toward a
// line. Targets come from the shared challenge record and tiles from a shared pool, so SetUp and
// TearDown reset the shared managers around each test. Tests that loop over cases end each one
// with freshScene().
class ChallengeBoardTest : public scenekit::LoadedSceneTest {
protected:
    void SetUp() override {
        LoadedSceneTest::SetUp();
        Mgr_Game::getInstance()->onClear(false);
        Mgr_Game::getInstance()->onInit();
        engine::skeletal::ArmatureFactory::getInstance()->loadDragonBonesData("dragonbones/StarBomb_ske.json");
        // A fixed seed makes the random draws repeat from run to run.
        engine::Random::srand(11);
        registerPanels();
        // The default target is 9 of slot 0, high enough that a single set of three does not win
        // the stage.
        setTargets({{0, 9}});
    }

    void registerPanels() {
        manager()->registerUI(uiflag::ChallengeGame,
                              [](const std::string& n) -> UI_Base* { return ChallengeGameUI::create(n); });
        manager()->registerUI(uiflag::Load, [](const std::string& n) -> UI_Base* { return UI_Load::create(n); });
        // The start banner and the end panels stand in as probes; the banner
        // leaves on the back key, as its clip's end does, and the fail
        // panel's leaving is its replay.
        probe(uiflag::ChallengeStart, 0, 0, 0, 0);
        probe(uiflag::ChallengeSuc, 0, 0, 0, 0);
        probe(uiflag::ChallengeFail, 0, 0, 0, 0);
    }
    // An empty stack on a new scene, for the next case of a table.
    void freshScene() {
        // The old panels go before the new scene is made. The events are emptied last, so that
        // panels counted in one case do not add to the next.
        manager()->onClear(false);
        scene = manager()->createSingletonScene();
        engine::Director::getInstance()->runWithScene(scene);
        frames(1);
        registerPanels();
        events().clear();
    }
    // Plays on until the top tile is less than `margin` below the line.
    static void nearLine(ChallengeGameUI* board, float margin) {
        // The loop also ends when play does, and 6000 frames cap it in case the line is never
        // reached. The height is tested before each frame, so a board already close enough does
        // not move.
        for (int i = 0; i < 6000 && board->getGameState() == game::Playing; ++i) {
            if (board->worldHeight(board->getTopCard()) >= static_cast<float>(board->getLimitY()) - margin) return;
            frames(1);
        }
    }

    void TearDown() override {
        // Panels are cleared while the game manager and the armature data they use still exist,
        // and the base fixture goes last.
        manager()->onClear(false);
        Mgr_Game::getInstance()->onClear(false);
        engine::skeletal::ArmatureFactory::getInstance()->clear();
        LoadedSceneTest::TearDown();
    }

    // Targets as {face slot, target}.
    static void setTargets(const std::vector<std::pair<int, int>>& targets) {
        // This writes straight into the stored record, so it has to run before the board is
        // opened. Old targets are dropped, not merged.
        zone::Challenge& c = StorageData::getInstance()->getChallenge();
        c.index = 0;
        c.infos.clear();
        for (auto [slot, target] : targets) {
            zone::TaskInfo info;
            info.id = slot;
            info.target = target;
            c.infos.push_back(info);
        }
    }
    static int faceOf(int slot) { return Mgr_Game::getInstance()->getChallengeType(slot); }

    // The board up, its start banner standing over it.
    ChallengeGameUI* openBoard() {
        // The cast gives null if another panel type was opened. A function that returns a value
        // cannot use ASSERT_NE, so callers must test the pointer themselves.
        auto* board = dynamic_cast<ChallengeGameUI*>(open(uiflag::ChallengeGame));
        EXPECT_NE(board, nullptr);
        return board;
    }
    // The board in play: the banner has left, no tick of play yet.
    ChallengeGameUI* playBoard() {
        ChallengeGameUI* board = openBoard();
        if (!board) return nullptr;
        // The key goes to the banner on top of the stack, not to the board. A second press would
        // reach the board and leave it.
        backKey();
        EXPECT_EQ(board->getGameState(), game::Playing);
        return board;
    }
    static Card* at(ChallengeGameUI* board, int x, int y) {
        // Cells are keyed with y repeated as the third coordinate, so a lookup with any other
        // third value would miss the tile.
        auto it = board->getCardMap().find(ZGrid3D(x, y, y));
        return it != board->getCardMap().end() ? it->second : nullptr;
    }
    static void setFace(ChallengeGameUI* board, int x, int y, int face) {
        // An empty cell is passed over without a failure, so a test that depends on the face
        // should know that the tile is there.
        if (Card* tile = at(board, x, y)) tile->setCardType(ZType(0, face));
    }
    static engine::Vec2 pointOf(ChallengeGameUI* board, int x, int y) {
        // The point is worked out anew for each tap because the parent node rises during play. A
        // point kept over several frames could lie on another row.
        return board->getParentNode()->convertToWorldSpace(ChallengeGameUI::gridToVec2(ZGrid3D(x, y, y)));
    }
    static void tapCell(ChallengeGameUI* board, int x, int y) { tap(pointOf(board, x, y)); }
    static int count(const std::string& line) {
        return static_cast<int>(std::count(events().begin(), events().end(), line));
    }
    // A face no tile of the cells has.
    static int otherFace(ChallengeGameUI* board, const std::vector<std::pair<int, int>>& cells) {
        std::set<int> used;
        // Every cell given must hold a tile, as the result of at() is used without a null check.
        for (auto [x, y] : cells) used.insert(at(board, x, y)->getCardType().index);
        for (int f = 0; f < 25; ++f)
            if (!used.count(f)) return f;
        // Reached only if all 25 faces from 0 to 24 are in use, which takes at least 25 cells.
        return -1;
    }
};

TEST_F(ChallengeBoardTest, StartsWithThreeRowsAddsTheFourthAtOnceAndTheNextAfter371Ticks) {
    ChallengeGameUI* board = openBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getGameState(), game::InitGame);
    EXPECT_EQ(scenekit::SceneTest::stateOf(uiflag::ChallengeStart), "P597");
    // Three rows of seven tiles.
    ASSERT_EQ(board->getCardMap().size(), 21u);
    for (int y : {0, -1, -2})
        for (int x = 0; x < 7; ++x) EXPECT_NE(at(board, x, y), nullptr) << x << "," << y;
    EXPECT_EQ(board->getTopCard(), at(board, 0, 0));
    frames(10);
    EXPECT_EQ(board->getCardMap().size(), 21u) << "no rise before play";

    backKey();
    // The first tick of play brings row -3 at once, making 4 * 7 = 28 tiles.
    frames(1);
    EXPECT_EQ(board->getCurRow(), -3);
    EXPECT_EQ(board->getCardMap().size(), 28u);
    // These end at tick 371 of play. The row of tick 1 is followed by the next at tick 372, which
    // is an interval of 371.
    frames(370);
    EXPECT_EQ(board->getCurRow(), -3);
    frames(1);
    EXPECT_EQ(board->getCurRow(), -4);
    EXPECT_EQ(board->getCardMap().size(), 35u);
}

TEST_F(ChallengeBoardTest, SelectionByTouch) {
    struct Case {
        const char* name;
        // Taps as cells; faces: cells of "same" share one face, the rest another.
        std::vector<std::pair<int, int>> taps;
        std::vector<std::pair<int, int>> selected;
        int dying;
    };
    const Case cases[] = {
        {"re-tap deselects", {{0, 0}, {0, 0}}, {}, 0},
        {"two of a face stay selected", {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}, 0},
        {"another face clears the selection", {{0, 0}, {1, 0}, {3, -1}}, {{3, -1}}, 0},
        {"the third equal tile removes three", {{0, 0}, {1, 0}, {2, -1}}, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChallengeGameUI* board = playBoard();
        ASSERT_NE(board, nullptr);
        // The face differs from that of (3, -1), so the third case really taps another face and
        // the two tiles before it are dropped.
        const int same = otherFace(board, {{3, -1}});
        for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, -1}}) setFace(board, x, y, same);
        for (auto [x, y] : c.taps) tapCell(board, x, y);
        std::vector<std::pair<int, int>> selected;
        for (const auto& [cell, tile] : board->getSelectMap()) {
            selected.emplace_back(cell.x, cell.y);
            EXPECT_TRUE(tile->isTouched());
            EXPECT_EQ(tile->getOns().size(), 1u) << "one marker on a selected tile";
        }
        EXPECT_EQ(selected, c.selected);
        // On the third equal tap the tiles leave the selection and wait in the remove list, with
        // no frame needed in between.
        EXPECT_EQ(static_cast<int>(board->getRemoveCards().size()), c.dying);
        // Two taps with nothing selected is the re-tap case alone. The removing case also ends
        // with no selection, but has three taps.
        if (c.taps.size() == 2 && c.selected.empty()) {
            EXPECT_TRUE(at(board, 0, 0)->getOns().empty()) << "marker gone";
        }
        freshScene();
    }
}

TEST_F(ChallengeBoardTest, DeselectingTheTileAtTheOriginPutsItBack) {
    ChallengeGameUI* board = playBoard();
    ASSERT_NE(board, nullptr);
    Card* tile = at(board, 0, 0);
    tapCell(board, 0, 0);
    // The lift is a movement, so the offset is read after it has had time to finish.
    frames(12);
    EXPECT_EQ(tile->getPosition(), engine::Vec2(-6, 8));
    tapCell(board, 0, 0);
    frames(12);
    EXPECT_FALSE(tile->isTouched());
    // The resting place of this tile is (0, 0) itself, so a zero position must be taken as a real
    // place to return to.
    EXPECT_EQ(tile->getPosition(), engine::Vec2(0, 0));
}

TEST_F(ChallengeBoardTest, RemovedTilesCloseUpTheirColumnsAndCarrySelectionsDown) {
    ChallengeGameUI* board = playBoard();
    ASSERT_NE(board, nullptr);
    // One tick adds row -3, which supplies the tile below the gap that must stay where it is.
    frames(1);
    const int a = otherFace(board, {{1, -1}});
    // Column 0 loses rows -2 and -1, so its top tile falls two cells, from 0 to -2. Column 1 loses
    // row -2, so the tiles at -1 and 0 fall one cell each.
    for (auto [x, y] : {std::pair{0, -2}, {0, -1}, {1, -2}}) setFace(board, x, y, a);
    Card* fromTop0 = at(board, 0, 0);
    Card* selected = at(board, 1, -1);
    Card* fromTop1 = at(board, 1, 0);
    Card* below = at(board, 0, -3);
    for (auto [x, y] : {std::pair{0, -2}, {0, -1}, {1, -2}}) tapCell(board, x, y);
    ASSERT_EQ(board->getRemoveCards().size(), 3u);
    // Selected while the tile below it dies: it falls with its column.
    tapCell(board, 1, -1);
    frames(10);
    EXPECT_TRUE(board->getRemoveCards().empty());
    EXPECT_EQ(at(board, 0, -3), below);
    EXPECT_EQ(at(board, 0, -2), fromTop0);
    EXPECT_EQ(at(board, 0, -1), nullptr);
    EXPECT_EQ(at(board, 0, 0), nullptr);
    EXPECT_EQ(at(board, 1, -2), selected);
    EXPECT_EQ(at(board, 1, -1), fromTop1);
    EXPECT_EQ(at(board, 1, 0), nullptr);
    EXPECT_EQ(fromTop0->getGrid3D(), ZGrid3D(0, -2, -2));
    ASSERT_EQ(board->getSelectMap().size(), 1u);
    // The selection is keyed by cell, so its key has to move with the tile. With the old key (1,
    // -1), the tap below on (1, -2) would not find it as selected.
    EXPECT_EQ(board->getSelectMap().begin()->first, ZGrid3D(1, -2, -2));
    EXPECT_EQ(board->getSelectMap().begin()->second, selected);
    // The cell changes as soon as the column closes up, while the drawn position follows over some
    // frames.
    frames(30);
    EXPECT_EQ(fromTop0->getPosition(), ChallengeGameUI::gridToVec2(ZGrid3D(0, -2, -2)));
    // Tapped under its new cell, it is deselected.
    tapCell(board, 1, -2);
    EXPECT_TRUE(board->getSelectMap().empty());
    EXPECT_FALSE(selected->isTouched());
}

TEST_F(ChallengeBoardTest, TheTopTileIsFoundAgainAndAClearedBoardWaitsForItsNextRow) {
    ChallengeGameUI* board = playBoard();
    ASSERT_NE(board, nullptr);
    frames(1);
    EXPECT_EQ(board->getTopCard(), at(board, 0, 0)) << "the top stays as built until it goes";
    const int a = otherFace(board, {});
    // Tile (4, 0) gets the same face but is not tapped. Once columns 0, 5 and 6 are gone from row
    // 0, columns 1 to 4 remain, and 4 is the right-most.
    for (int x : {4, 5, 6}) setFace(board, x, 0, a);
    setFace(board, 0, 0, a);
    for (auto [x, y] : {std::pair{0, 0}, {5, 0}, {6, 0}}) tapCell(board, x, y);
    frames(10);
    EXPECT_EQ(board->getTopCard(), at(board, 4, 0)) << "the right-most Active tile of the highest row";

    // Once the sixth row is in the panel and before the seventh comes, all
    // 39 tiles can be touched: every one goes, in sets of three.
    frames(1030);
    // The count follows from the ticks: 28 tiles less 3, plus 7 at tick 372 and 7 at tick 743,
    // gives 39 at tick 1041. The next row is due at tick 1114.
    ASSERT_EQ(board->getCardMap().size(), 39u);
    // The cells are copied first because the taps remove tiles, which would change the map while
    // it is being walked.
    std::vector<std::pair<int, int>> cells;
    for (const auto& [cell, tile] : board->getCardMap()) {
        ASSERT_TRUE(board->isInGameRect(pointOf(board, cell.x, cell.y))) << cell.x << "," << cell.y;
        cells.emplace_back(cell.x, cell.y);
    }
    // Faces go by threes in the order of the taps: cells 0 to 2 get face 0, and cells 36 to 38 get
    // face 12. Every third tap therefore completes a set and the selection is empty again.
    for (std::size_t i = 0; i < cells.size(); ++i) setFace(board, cells[i].first, cells[i].second, static_cast<int>(i / 3));
    for (auto [x, y] : cells) tapCell(board, x, y);
    frames(10);
    EXPECT_TRUE(board->getCardMap().empty());
    EXPECT_EQ(board->getTopCard(), nullptr);
    frames(30);
    EXPECT_EQ(board->getGameState(), game::Playing);
    EXPECT_FALSE(board->getWarning()->isVisible());
    frames(100);
    ASSERT_EQ(board->getCardMap().size(), 7u) << "the next row came";
    ASSERT_NE(board->getTopCard(), nullptr);
    // The new row is the only one on the board, so the top tile must be in it.
    EXPECT_EQ(board->getTopCard()->getGrid3D().y, board->getCurRow());
}

TEST_F(ChallengeBoardTest, OutcomeOfTheStage) {
    struct Case {
        const char* name;
        int target;
        // Sets of three of the target face removed just below the line (0: none).
        int sets;
        game::State end;
        int successPanels;
        int failPanels;
    };
    const Case cases[] = {
        {"line reached with no effect: fail", 9, 0, game::GotoFail, 0, 1},
        {"during effects, the last target met: one win", 3, 1, game::GotoSuc, 1, 0},
        {"target unmet when the effects end: fail", 6, 1, game::GotoFail, 0, 1},
        {"pieces landing after the win: one success panel", 3, 2, game::GotoSuc, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setTargets({{0, c.target}});
        events().clear();
        ChallengeGameUI* board = playBoard();
        ASSERT_NE(board, nullptr);
        const int face = faceOf(0);
        // A few frames' rise below the line, or on to it.
        nearLine(board, c.sets ? 3.0f : -1000.0f);
        if (c.sets) {
            ASSERT_EQ(board->getGameState(), game::Playing);
            // Beside the top tile (0, 0), which stays where it is.
            for (int s = 0; s < c.sets; ++s)
                for (int x = 3 * s + 1; x < 3 * s + 4; ++x) {
                    // The first set takes columns 1 to 3 and the second 4 to 6. All of column 0 is
                    // left alone.
                    setFace(board, x, 0, face);
                    tapCell(board, x, 0);
                }
            // The line is crossed while the removed pieces are still on their way, so the outcome
            // has to wait for them.
            frames(20);
            EXPECT_EQ(board->getGameState(), game::WaitEffects);
        }
        frames(200);
        EXPECT_EQ(board->getGameState(), c.end);
        EXPECT_EQ(count("P60 in"), c.successPanels);
        EXPECT_EQ(count("P61 in"), c.failPanels);
        if (c.end == game::GotoSuc) {
            // With two sets and a target of 3, the amount ends at 6: pieces that land after the
            // win are added, but the success panel is not pushed again.
            EXPECT_EQ(board->getChallenge()->infos[0].amount, 3 * c.sets) << "late pieces still count";
            EXPECT_EQ(board->getEffectCount(), 0u);
        }
        freshScene();
    }
}

TEST_F(ChallengeBoardTest, ReplayAndExitGiveBackEveryTileOnceAndHoldNoTouch) {
    for (const bool replay : {true, false}) {
        SCOPED_TRACE(replay ? "replay" : "exit");
        ChallengeGameUI* board = playBoard();
        ASSERT_NE(board, nullptr);
        // Leaving may release the board, and its maps are read afterwards, so the test holds a
        // reference of its own.
        engine::RefPtr<ChallengeGameUI> keep(board);
        // Just below the line: three tiles dying, one selected, a finger down.
        nearLine(board, 0.5f);
        // The face differs from that of (4, 0), which is tapped after the set and should stay as a
        // lone selection.
        const int a = otherFace(board, {{4, 0}});
        for (int x : {0, 1, 2}) setFace(board, x, -1, a);
        for (int x : {0, 1, 2}) tapCell(board, x, -1);
        tapCell(board, 4, 0);
        dispatcher()->touchBegan(5, pointOf(board, 6, 0));
        ASSERT_EQ(board->getTouchCount(), 1u);
        // Three frames carry the board over the line and into GotoFail while the three tiles are
        // still dying, so replay has to cope with a half-finished removal.
        if (replay) frames(3);
        ASSERT_EQ(board->getGameState(), replay ? game::GotoFail : game::Playing);
        ASSERT_EQ(board->getRemoveCards().size(), 3u);
        // A set, so a card met twice counts once. Selection markers are cards of the same pool and
        // must come back as well.
        std::set<Card*> given;
        for (const auto& [cell, tile] : board->getCardMap()) {
            given.insert(tile);
            for (Card* on : tile->getOns()) given.insert(on);
        }
        const auto key = Root_Object::typeKeyOf<Card>();
        const std::size_t pooled = Root_Object::pooledCount(key);
        // The fail panel leaves through its replay; on the board the key leaves.
        backKey();
        std::size_t borrowed = 0;
        if (replay) {
            EXPECT_EQ(board->getGameState(), game::InitGame);
            EXPECT_EQ(board->getCardMap().size(), 21u);
            EXPECT_EQ(board->getChallenge()->infos[0].amount, 0);
            // Replay builds its three starting rows from the pool, so 21 cards are out again when
            // the pool is counted.
            borrowed = 21;
        } else {
            frames(120);
            EXPECT_FALSE(manager()->isStacked(board));
            EXPECT_TRUE(board->getCardMap().empty());
        }
        // The balance shows both kinds of error: a card given back twice makes the left side too
        // large, and a lost one makes it too small. After a replay the pool itself should hold
        // pooled + given - 21.
        EXPECT_EQ(Root_Object::pooledCount(key) + borrowed, pooled + given.size());
        std::set<Card*> fresh;
        for (const auto& [cell, tile] : board->getCardMap()) fresh.insert(tile);
        // A card from the old board may already serve on the new one, so being in use there is as
        // good as being in the pool.
        for (Card* tile : given) EXPECT_TRUE(tile->isInPool() || fresh.count(tile));
        EXPECT_EQ(board->getTouchCount(), 0u);
        EXPECT_TRUE(board->getSelectMap().empty());
        EXPECT_TRUE(board->getRemoveCards().empty());
        EXPECT_EQ(board->getEffectCount(), 0u);
        // The finger lifts only now, after the board has dropped its touch.
        dispatcher()->touchEnded(5, pointOf(board, 6, 0));
        freshScene();
    }
}

TEST_F(ChallengeBoardTest, TheBackKeyOnTheIdleBoardLeavesForTheHomeScreen) {
    ChallengeGameUI* board = playBoard();
    ASSERT_NE(board, nullptr);
    backKey();
    EXPECT_TRUE(manager()->isStacked(manager()->getUi(uiflag::Load))) << "the loading panel takes over";
    // The loading panel is an intermediate step, so the target is read from the manager and not
    // from the stack.
    EXPECT_EQ(manager()->getToUIFlag(), uiflag::Farm);
}

TEST_F(ChallengeBoardTest, ACancelledTouchLetsGoWithoutATap) {
    ChallengeGameUI* board = playBoard();
    ASSERT_NE(board, nullptr);
    const engine::Vec2 p = pointOf(board, 2, 0);
    dispatcher()->touchBegan(3, p);
    ASSERT_EQ(board->getTouchCount(), 1u);
    dispatcher()->touchCancelled(3, p);
    // A cancelled touch must leave the count as an ended one does, but without selecting the tile
    // under it.
    EXPECT_EQ(board->getTouchCount(), 0u);
    EXPECT_TRUE(board->getSelectMap().empty());
    tapCell(board, 2, 0);
    EXPECT_EQ(board->getSelectMap().size(), 1u) << "the next touch works as ever";
}

} // namespace

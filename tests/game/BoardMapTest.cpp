// The board's maps on small built levels: covering, border lines, the zoom
// and the look-up under a finger.
#include <vector>

#include "tests/support/BoardTestKit.h"
#include "platform/scene/Sprite.h"

namespace {

using boardkit::At;
using boardkit::levelDoc;

class BoardMapTest : public BoardTest {};

TEST_F(BoardMapTest, CoveringLooksUpThroughConsecutiveLayersOnly) {
    // Layer 2 exists but holds nothing over (0, 0): the tile of layer 3 still covers.
    play(levelDoc(1, 3, {{{0, 0}}, {{10, 0}}, {{0, 0}}}));
    Card* bottom = tileAt(0, 0, 1);
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(model->isBeCovered(bottom));
    EXPECT_TRUE(bottom->isInactive());
}

TEST_F(BoardMapTest, AMissingLayerIsCoveredAcrossAndTheTopTileIsFound) {
    // No array for layer 2: the tile of layer 3 still covers the one below,
    // lies at the top under a finger, and the level can be played out.
    play(levelDoc(1, 3, {{{0, 0}, {4, 0}}, {}, {{0, 0}}}));
    Card* bottom = tileAt(0, 0, 1);
    Card* top = tileAt(0, 0, 3);
    ASSERT_TRUE(bottom && top);
    EXPECT_TRUE(model->isBeCovered(bottom));
    EXPECT_TRUE(bottom->isInactive());
    EXPECT_EQ(model->findTouchCard(pointOfCell(0, 0)), top);

    tap(top);
    director()->stepFrames(1);
    EXPECT_TRUE(bottom->isActive());
    tap(bottom);
    tap(tileAt(4, 0, 1));
    director()->stepSeconds(1.0f);
    EXPECT_TRUE(model->getCardMap().empty());
    EXPECT_EQ(state(), game::GotoSuc);
}

TEST_F(BoardMapTest, BorderLineHoldsATileAboveAMissingLayer) {
    // (6, 0) reaches the right line 7 from layer 3, over an empty layer 2.
    play(levelDoc(1, 3, {{{0, 0}, {-4, 0}}, {}, {{6, 0}}}));
    Card* edge = tileAt(6, 0, 3);
    ASSERT_NE(edge, nullptr);
    const auto& line = model->getBorderMap().at(ZDirection::Right);
    EXPECT_TRUE(std::any_of(line.begin(), line.end(), [edge](const auto& e) { return e.second == edge; }));
}

TEST_F(BoardMapTest, TileUnderTwoUpperTilesStaysCoveredUntilBothLeave) {
    // The upper tiles share one cell each with the lower one.
    play(levelDoc(1, 3, {{{0, 0}}, {{-1, -1}, {1, 1}}}));
    Card* bottom = tileAt(0, 0, 1);
    Card* a = tileAt(-1, -1, 2);
    Card* b = tileAt(1, 1, 2);
    ASSERT_TRUE(bottom && a && b);
    EXPECT_TRUE(bottom->isInactive());
    const ZType face = bottom->getCardType();
    EXPECT_EQ(model->getInactiveTypeMap().at(face).count(bottom->getGrid3D()), 1u);

    tap(a);
    director()->stepFrames(1);
    EXPECT_TRUE(bottom->isInactive());
    // Under the lower tile's own cell (0, 0) lies only itself now.
    tap(b);
    director()->stepFrames(1);
    EXPECT_TRUE(bottom->isActive());
    EXPECT_EQ(model->getActiveTypeMap().at(face).count(bottom->getGrid3D()), 1u);
    EXPECT_EQ(model->getInactiveTypeMap().at(face).count(bottom->getGrid3D()), 0u);
}

TEST_F(BoardMapTest, TakingTheTopTileUncoversWhatNothingElseCovers) {
    // Three tiles, the last one on top: taking it uncovers the middle one,
    // which still covers the lower one.
    struct Case {
        const char* what;
        std::vector<std::vector<At>> layers;
        At lower;
        int lowerZ;
        At middle;
        int middleZ;
    };
    const std::vector<Case> cases = {
        {"stack", {{{0, 0}}, {{0, 0}}, {{0, 0}}}, {0, 0}, 1, {0, 0}, 2},
        // The bottom tile is still covered by the middle one through cell (1, 1).
        {"middle one cell off", {{{0, 0}}, {{1, 1}}, {{0, 0}}}, {0, 0}, 1, {1, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->resetData();
        play(levelDoc(1, 3, c.layers));
        Card* lower = tileAt(c.lower.x, c.lower.y, c.lowerZ);
        Card* middle = tileAt(c.middle.x, c.middle.y, c.middleZ);
        const int topZ = static_cast<int>(c.layers.size());
        Card* top = tileAt(0, 0, topZ);
        ASSERT_TRUE(lower && middle && top);
        EXPECT_TRUE(middle->isInactive());
        EXPECT_TRUE(middle->getMask()->isVisible());
        EXPECT_EQ(middle->getMask()->getOpacity(), 150);

        tap(top);
        director()->stepFrames(1);
        EXPECT_TRUE(middle->isActive());
        EXPECT_TRUE(lower->isInactive());
        for (Card* t : {lower, middle}) {
            EXPECT_EQ(model->isBeCovered(t), t->isInactive());
            EXPECT_EQ(model->getActiveTypeMap().at(t->getCardType()).count(t->getGrid3D()), t->isActive() ? 1u : 0u);
        }
        tap(middle);
        director()->stepFrames(1);
        EXPECT_TRUE(lower->isActive());
    }
}

TEST_F(BoardMapTest, TilesSharingCellsInOneLayerAreEachActivated) {
    // The tile at (0, 0) comes second and takes the cells (1, 0) and (1, 1),
    // the first cell among them, of the tile at (1, 0).
    play(levelDoc(1, 3, {{{1, 0}, {0, 0}, {6, 0}}}));
    Card* first = tileAt(1, 0, 1);
    Card* second = tileAt(0, 0, 1);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(model->getLayerMap().at(1).at(ZGrid3D(1, 0, 1)), second);
    for (Card* t : {first, second}) {
        EXPECT_TRUE(t->isActive());
        EXPECT_EQ(model->getActiveTypeMap().at(t->getCardType()).count(t->getGrid3D()), 1u);
    }
}

TEST_F(BoardMapTest, LookUpGivesTheTopMostTileAndNothingOverEmptyBoard) {
    play(levelDoc(1, 3, {{{0, 0}, {6, 0}}, {{1, 1}}}));
    Card* upper = tileAt(1, 1, 2);
    // Cell (1, 1) is shared by the lower tile at (0, 0) and the upper one.
    EXPECT_EQ(model->findTouchCard(pointOfCell(1, 1)), upper);
    EXPECT_EQ(model->findTouchCard(pointOfCell(0, 0)), tileAt(0, 0, 1));
    EXPECT_EQ(model->findTouchCard(pointOfCell(20, 20)), nullptr);
}

TEST_F(BoardMapTest, LargerXMinusYIsDrawnOnTopAtASharedCorner) {
    play(levelDoc(1, 3, {{{0, 0}, {1, -1}, {-1, 1}}}));
    Card* middle = tileAt(0, 0, 1);
    Card* lowerRight = tileAt(1, -1, 1);
    Card* upperLeft = tileAt(-1, 1, 1);
    EXPECT_GT(lowerRight->getLocalZOrder(), middle->getLocalZOrder());
    EXPECT_GT(middle->getLocalZOrder(), upperLeft->getLocalZOrder());
    EXPECT_EQ(middle->getLocalZOrder(), 100);
}

TEST_F(BoardMapTest, AutoScaleFitsTheBorderAtMost085) {
    struct Case {
        const char* border;
        float scale;
    };
    const std::vector<Case> cases = {
        {"", 0.85f},
        {R"("border": {"left": -8})", 7.0f / 9},
        {R"("border": {"left": -3, "right": 4, "up": 2, "down": -2})", 0.85f},
        {R"("border": {"up": 12})", 8.0f / 12},
        {R"("border": {"right": 10, "down": -12})", 8.0f / 13},
    };
    for (const Case& c : cases) {
        model->resetData();
        play(levelDoc(1, 3, {{{0, 0}, {2, 0}, {4, 0}}}, c.border));
        EXPECT_NEAR(model->getBgNode()->getScale(), c.scale, 1e-5) << c.border;
    }
}

TEST_F(BoardMapTest, EmptiedBorderLinesMoveInwardsToTheNextTilesAndNeverPastTheDefaultBox) {
    // Left line at -10 holds one tile (cells -10 and -9); the next tiles
    // begin at column -8 (cells -8, -7).
    play(levelDoc(1, 3, {{{-10, 0}, {-8, 4}, {2, 0}}}, R"("border": {"left": -10, "right": 7, "up": 8, "down": -7})"));
    EXPECT_EQ(model->getLeft(), -10);
    EXPECT_EQ(model->getBorderMap().at(ZDirection::Left).size(), 2u);
    EXPECT_NEAR(model->getBgNode()->getScale(), 7.0f / 11, 1e-5);

    tap(tileAt(-10, 0, 1));
    director()->stepSeconds(0.3f);
    EXPECT_EQ(model->getLeft(), -8);
    EXPECT_EQ(model->getBorderMap().at(ZDirection::Left).size(), 2u);
    EXPECT_NEAR(model->getBgNode()->getScale(), 7.0f / 9, 1e-5);

    // Emptied again: the default box stops the line at -6.
    tap(tileAt(-8, 4, 1));
    director()->stepSeconds(0.3f);
    EXPECT_EQ(model->getLeft(), Model::kLeft);
    EXPECT_NEAR(model->getBgNode()->getScale(), 0.85f, 1e-5);
}

TEST_F(BoardMapTest, InvariantsAfterTheBuild) {
    play(levelDoc(2, 6, {{{0, 0}, {2, 0}, {4, 0}}, {{1, 1}, {3, 1}, {5, 1}}}));
    EXPECT_EQ(model->remaindCard(), 6);
    EXPECT_EQ(model->getCardMap().size(), 6u);
    for (const auto& [cell, tile] : model->getCardMap()) {
        EXPECT_EQ(tile->getGrid3D(), cell);
        const bool active = model->getActiveTypeMap().count(tile->getCardType()) &&
                            model->getActiveTypeMap().at(tile->getCardType()).count(cell);
        const bool inactive = model->getInactiveTypeMap().count(tile->getCardType()) &&
                              model->getInactiveTypeMap().at(tile->getCardType()).count(cell);
        EXPECT_NE(active, inactive);
        EXPECT_EQ(active, tile->isActive());
        for (const ZGrid3D& off : tile->getGrids())
            EXPECT_EQ(model->getLayerMap().at(cell.z).at(ZGrid3D(cell.x + off.x, cell.y + off.y, cell.z)), tile);
    }
}

} // namespace

namespace {

TEST_F(BoardMapTest, TileComingBackLeftOfTheBorderMovesTheLineOutToIt) {
    play(levelDoc(1, 3, {{{-6, 0}, {0, 0}, {4, 0}}}));
    ASSERT_EQ(model->getLeft(), -6);
    EXPECT_EQ(model->getBorderMap().at(ZDirection::Left).size(), 2u);
    // As an undo lands it: the tile's cells now lie at columns -9 and -8.
    Card* tile = tileAt(4, 0, 1);
    tile->updateGrid3d(ZGrid3D(-9, 0, 1));
    model->checkAutoScale(tile);
    EXPECT_EQ(model->getLeft(), -9);
    const auto& line = model->getBorderMap().at(ZDirection::Left);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line.begin()->first.x, -9);
    EXPECT_EQ(line.begin()->second, tile);
    director()->stepSeconds(0.3f);
    EXPECT_NEAR(model->getBgNode()->getScale(), 0.7f, 1e-5);
    tile->updateGrid3d(ZGrid3D(4, 0, 1));
}

TEST_F(BoardMapTest, ZoomFollowsTheLastBorderChangeOfAFrame) {
    // (10, 0) reaches the border line 11.
    play(levelDoc(1, 3, {{{10, 0}, {-4, 0}, {-4, -4}}}, R"("border":{"right":11})"));
    const float wide = 7.0f / 11;
    EXPECT_FLOAT_EQ(model->getBgNode()->getScale(), wide);
    Card* edge = tileAt(10, 0, 1);
    ASSERT_NE(edge, nullptr);
    // Taken, the line moves in and the zoom starts; its cells count again
    // in the same frame (as a tile landing back does): the zoom turns back.
    tap(edge);
    ASSERT_EQ(model->getRight(), Model::kRight);
    model->checkAutoScale(edge);
    director()->stepSeconds(0.3f);
    EXPECT_EQ(model->getRight(), 11);
    EXPECT_FLOAT_EQ(model->getBgNode()->getScale(), wide);
}

TEST_F(BoardMapTest, DamagedBorderZoomsAsTheDefaultBox) {
    for (const char* border : {R"({"left":3,"right":-3})", R"({"left":1,"right":0})", R"({"up":-3,"down":3})"}) {
        SCOPED_TRACE(border);
        model->resetData();
        play(levelDoc(1, 3, {boardkit::row(3)}, std::string("\"border\":") + border));
        EXPECT_FLOAT_EQ(model->getBgNode()->getScale(), Model::kMaxScale);
        Card* tile = tileAt(-4, 0, 1);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(model->findTouchCard(pointOf(tile)), tile);
    }
}

} // namespace

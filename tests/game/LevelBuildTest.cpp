// The deck, the deal, the build's state sequence and fly-in on the clock,
// and the reset that gives every tile back.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/BoardTestKit.h"
#include "storage/Item.h"
#include "platform/scene/Node.h"

namespace {

using boardkit::At;
using boardkit::levelDoc;
using boardkit::row;

class LevelBuildTest : public BoardTest {
protected:
    static std::size_t pooledCards() { return Root_Object::pooledCount(Root_Object::typeKeyOf<Card>()); }
    // Board tiles and tray tiles that are children of a node.
    std::size_t attachedCards() const {
        std::size_t n = 0;
        model->visit([&n](engine::Node* node, const engine::AffineTransform&) {
            if (dynamic_cast<Card*>(node)) ++n;
        });
        return n;
    }
};

TEST_F(LevelBuildTest, DeckHoldsWholeTriplesTakingFacesInTurn) {
    struct Case {
        int types;
        int amount;
        std::size_t deck;
    };
    const std::vector<Case> cases = {{5, 31, 33}, {2, 7, 9}, {5, 30, 30}, {3, -4, 3}, {3, 0, 0}, {0, 9, 0}};
    for (const Case& c : cases) {
        model->resetData();
        start(levelDoc(c.types, c.amount, {}));
        EXPECT_EQ(model->getDeck().size(), c.deck) << c.types << "/" << c.amount;
    }
    model->resetData();
    start(levelDoc(2, 7, {}));
    const std::vector<ZType>& f = model->getFaces();
    ASSERT_EQ(f.size(), 2u);
    const std::vector<ZType> expected = {f[0], f[0], f[0], f[1], f[1], f[1], f[0], f[0], f[0]};
    EXPECT_EQ(model->getDeck(), expected);
}

TEST_F(LevelBuildTest, ExtraFacesForLevelsPassedSinceTheRollover) {
    StorageData::getInstance()->getPlayer().pass_level = 15;
    start(levelDoc(5, 3, {}));
    EXPECT_EQ(model->getFaces().size(), 6u);
}

TEST_F(LevelBuildTest, EveryFaceIsDealtInWholeTriplesWhateverTheSeed) {
    std::vector<std::vector<At>> layers = {row(12), row(12, 1, -3), row(9, 0, -4)};
    for (std::uint32_t seed : {1u, 2u, 77u, 4096u, 31337u}) {
        model->resetData();
        engine::RandomHelper::seed(seed);
        play(levelDoc(4, 33, layers));
        ASSERT_EQ(model->remaindCard(), 33);
        EXPECT_TRUE(model->getDeck().empty());
        for (const auto& [face, tiles] : tilesByFace()) EXPECT_EQ(tiles.size() % 3, 0u) << seed;
    }
}

TEST_F(LevelBuildTest, MoreElementsThanDeckEntriesDealsTheDeckAndStops) {
    play(levelDoc(2, 6, {row(9), row(4, 1, -3)}));
    EXPECT_EQ(model->remaindCard(), 6);
    EXPECT_EQ(model->getCardMap().size(), 6u);
    for (const auto& [face, tiles] : tilesByFace()) EXPECT_EQ(tiles.size(), 3u);
}

TEST_F(LevelBuildTest, NoFacesDealNothingAndTheEmptyBoardIsWon) {
    start(levelDoc(0, 12, {row(6)}));
    director()->stepSeconds(3);
    EXPECT_TRUE(model->getCardMap().empty());
    EXPECT_EQ(state(), game::GotoSuc);
}

TEST_F(LevelBuildTest, FirstDeckEntryIsDrawnTwiceAsOften) {
    // One element of one layer per build: the face dealt is the face drawn.
    std::map<int, int> drawn;
    const int builds = 3000;
    for (int i = 0; i < builds; ++i) {
        model->resetData();
        start(levelDoc(3, 9, {{{0, 0}}}));
        const std::vector<ZType> deck = model->getDeck();
        while (state() != game::CorrectCard) director()->stepFrames(1);
        const ZType face = model->getCardMap().begin()->second->getCardType();
        // Entries 0-2 are face 0, 3-5 face 1, 6-8 face 2: n = 9, so face 0
        // is drawn with 4 of 10 numbers, the others with 3 each.
        for (std::size_t k = 0; k < deck.size(); k += 3)
            if (deck[k] == face) ++drawn[static_cast<int>(k / 3)];
    }
    EXPECT_NEAR(drawn[0] / double(builds), 0.4, 0.04);
    EXPECT_NEAR(drawn[1] / double(builds), 0.3, 0.04);
    EXPECT_NEAR(drawn[2] / double(builds), 0.3, 0.04);
}

TEST_F(LevelBuildTest, BuildRunsItsStatesInOrderWithOneLayerPerFrame) {
    start(levelDoc(2, 6, {row(2), row(2, 1, -3), row(2, 0, 0)}));
    EXPECT_EQ(state(), game::InitData);
    std::vector<int> seen{state()};
    std::vector<int> dealtPerFrame;
    for (int i = 0; i < 240 && state() != game::Playing; ++i) {
        director()->stepFrames(1);
        if (state() == game::InitCards || (seen.back() == game::InitCards && state() == game::CorrectCard))
            dealtPerFrame.push_back(static_cast<int>(model->getCardMap().size()));
        if (seen.back() != state()) seen.push_back(state());
    }
    // The tray panel's "enter" clip holds InitCollectPanel for its length.
    const std::vector<int> states = {game::InitData,    game::InitCards,        game::CorrectCard, game::FlyInLayers,
                                     game::InitCollectPanel, game::CheckActive, game::Playing};
    EXPECT_EQ(seen, states);
    // Layer 1 as the state is entered, then one layer per frame.
    ASSERT_GE(dealtPerFrame.size(), 3u);
    EXPECT_EQ(dealtPerFrame[0], 2);
    EXPECT_EQ(dealtPerFrame[1], 4);
    EXPECT_EQ(dealtPerFrame[2], 6);
}

TEST_F(LevelBuildTest, LayersFlyInFromLeftAboveRightAndBelowInTurn) {
    start(levelDoc(5, 15, {row(3), row(3, 1, -3), row(3, 0, 0), row(3, 3, -3), row(3, 4, 0)}));
    while (state() != game::FlyInLayers) director()->stepFrames(1);
    const std::vector<engine::Vec2> offsets = {{-1400, 0}, {0, 2000}, {1400, 0}, {0, -2000}, {-1400, 0}};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(model->getLayerParent(k)->getPosition(), offsets[k - 1]) << k;
    // Steps every 0.1 s: the first (within 0.1 s) moves the empty layer 0;
    // layer k starts 0.1 s after step k + 1 and takes 0.3 s.
    director()->stepSeconds(0.65f);
    EXPECT_EQ(model->getLayerParent(1)->getPosition(), engine::Vec2::ZERO);
    EXPECT_NE(model->getLayerParent(3)->getPosition(), engine::Vec2::ZERO);
    director()->stepSeconds(1.0f);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(model->getLayerParent(k)->getPosition(), engine::Vec2::ZERO) << k;
    // The next level starts from the left again.
    model->onReset();
    EXPECT_EQ(model->getFlyDir(), 0);
}

TEST_F(LevelBuildTest, ResetGivesEveryTileBackExactlyOnce) {
    play(levelDoc(4, 12, {row(6), row(6, 4)}));
    EXPECT_EQ(pooledCards(), 0u);
    // Tiles on the board, resting in the tray, flying in and dying.
    const auto byFace = tilesByFace();
    const std::vector<ZType> faces = facesOnBoard();
    for (int i = 0; i < 3; ++i) tap(freeTileOf(faces[0]));
    director()->stepSeconds(0.25f);
    tap(freeTileOf(faces[1]));
    director()->stepSeconds(0.5f);
    tap(freeTileOf(faces[2]));
    ASSERT_GT(model->getCollectCards().size(), 0u);
    // The first three died and went back already.
    const std::size_t dying = pooledCards();
    EXPECT_EQ(dying, 3u);

    model->onReset();
    EXPECT_EQ(pooledCards(), 12u);
    EXPECT_EQ(attachedCards(), 0u);
    EXPECT_TRUE(model->getCardMap().empty());
    EXPECT_TRUE(model->getLayerMap().empty());
    EXPECT_TRUE(model->getCollectCards().empty());
    EXPECT_TRUE(model->getRecordCards().empty());
    // Every pooled tile is a different one.
    std::set<Card*> distinct;
    for (std::size_t i = 0; i < 12; ++i) distinct.insert(Root_Object::borrowObject<Card>());
    EXPECT_EQ(distinct.size(), 12u);
    for (Card* c : distinct) c->returnToPool();

    // The same board builds again from the pool.
    director()->stepSeconds(0.5f);
    play(levelDoc(4, 12, {row(6), row(6, 1, -3)}));
    EXPECT_EQ(pooledCards(), 0u);
    EXPECT_EQ(model->remaindCard(), 12);
}

TEST_F(LevelBuildTest, TileFlyingBackIsGivenBackByTheReset) {
    play(levelDoc(2, 6, {row(6)}));
    Card* tile = freeTileOf(facesOnBoard()[0]);
    tap(tile);
    director()->stepSeconds(0.5f);
    // An undo takes the tile out of the tray and flies it back; until it
    // lands it is in no list but the board's return list.
    ASSERT_EQ(model->getCollectCards().size(), 1u);
    model->addReturnCard(tile);
    tile->doReturn(pointOfCell(0, 0), nullptr);
    model->resetData();
    EXPECT_TRUE(tile->isInPool());
    EXPECT_TRUE(model->getReturnCards().empty());
    EXPECT_EQ(pooledCards(), 6u);
}

// The tile kinds table is data: cells it places at the ends of the int range
// still lie on the side of the anchor the table says, never wrapped around,
// and the tiles can be taken.
TEST_F(LevelBuildTest, CellsFarOutInTheTileTableStayOnTheirSideOfTheAnchor) {
    TempAssetRoot files;
    files.write("data/cardInfo.json", R"({"normal": {"type": "frame", "file": "Card(1).png",
        "grid": [{"x": 0, "y": 0}, {"x": 2147483647, "y": -2147483648}]}})");
    LocalData::getInstance()->onClear(false);
    while (!LocalData::getInstance()->isComplete()) LocalData::getInstance()->onLoad();

    play(levelDoc(1, 3, {row(3, -2, 2)}));
    std::size_t far = 0;
    for (const auto& [layer, cells] : model->getLayerMap())
        for (const auto& [cell, tile] : cells) {
            const ZGrid3D& anchor = tile->getGrid3D();
            if (cell == anchor) continue;
            ++far;
            EXPECT_GT(cell.x, anchor.x);
            EXPECT_LT(cell.y, anchor.y);
        }
    EXPECT_EQ(far, 3u);
    for (const auto& [cell, tile] : std::map<ZGrid3D, Card*>(model->getCardMap())) tap(tile);
    director()->stepSeconds(2);
    EXPECT_TRUE(model->getCardMap().empty());
}

TEST_F(LevelBuildTest, RedrawKeepsEveryTileOnItsCellsOnce) {
    play(levelDoc(2, 6, {row(6)}));
    game()->changeTiles();
    game()->changeTiles();
    for (const auto& [cell, tile] : model->getCardMap()) EXPECT_EQ(tile->getGrids().size(), 4u);
}

} // namespace

namespace {

TEST_F(LevelBuildTest, OverlayPlacementWhenTheStatesAreReached) {
    start(levelDoc(3, 9, {row(9)}, R"("back": 2, "ice": 1, "box": 2, "unknown": 0)"));
    while (state() != game::CorrectCard) director()->stepFrames(1);
    // Nothing in play sets it; the states place the overlays once reached.
    game()->setState(game::InitBackUnknown);
    ASSERT_TRUE(stepUntilPlaying());
    std::map<int, int> kinds;
    for (const auto& [cell, tile] : model->getCardMap())
        for (Card* on : tile->getOns()) {
            ++kinds[on->getCardType().type];
            EXPECT_EQ(on->getRelyOn(), tile);
            if (on->isType(Card::Back)) {
                EXPECT_FALSE(on->getOpened());
            }
        }
    EXPECT_EQ(kinds[Card::Back], 2);
    EXPECT_EQ(kinds[Card::Ice], 1);
    EXPECT_EQ(kinds[Card::Box], 2);

    // A tap on a face-down tile turns it up and takes nothing.
    for (const auto& [cell, tile] : model->getCardMap())
        if (tile->visibleOn() && tile->visibleOn()->isType(Card::Back)) {
            tap(tile);
            EXPECT_TRUE(tile->visibleOn()->getOpened());
            break;
        }
    EXPECT_TRUE(model->getCollectCards().empty());
}

TEST_F(LevelBuildTest, PassDuringTheBuildDropsItsPendingStateChange) {
    start(levelDoc(2, 6, {row(6)}));
    director()->stepFrames(2);
    ASSERT_EQ(state(), game::InitData);
    game()->setState(game::GotoNext);
    director()->stepSeconds(1.0f);
    EXPECT_EQ(state(), game::GotoNext);
    EXPECT_TRUE(model->getCardMap().empty());
}

TEST_F(LevelBuildTest, BuildAfterAnUndoAndAPassRunsAlone) {
    play(levelDoc(2, 6, {row(6)}));
    tap(freeTileOf(facesOnBoard()[0]));
    director()->stepSeconds(0.5f);
    ASSERT_TRUE(game()->useItem(static_cast<int>(ItemID::Undo)));
    // The undo's way back to play is still pending when the level changes,
    // due before the new build's first step.
    director()->stepSeconds(0.1f);
    game()->setState(game::GotoNext);
    start(levelDoc(4, 12, {row(6), row(6, 1, -3)}));
    std::vector<int> seen;
    for (int i = 0; i < 600 && state() != game::Playing; ++i) {
        director()->stepFrames(1);
        if (seen.empty() || seen.back() != state()) seen.push_back(state());
    }
    ASSERT_EQ(state(), game::Playing);
    EXPECT_NE(std::find(seen.begin(), seen.end(), game::FlyInLayers), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), game::GotoSuc), seen.end());
    EXPECT_EQ(model->remaindCard(), 12);
    director()->stepSeconds(1.0f);
    EXPECT_EQ(state(), game::Playing);
}

} // namespace

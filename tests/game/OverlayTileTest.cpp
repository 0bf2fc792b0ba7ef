// The special tiles' rules and the flying pieces on small boards: nothing
// deals them, so the tests turn plain tiles into them.
#include <algorithm>
#include <set>

#include "tests/support/BoardTestKit.h"
#include "core/Root_Object.h"
#include "game/ColorBall.h"
#include "game/Fork.h"
#include "game/Missile.h"
#include "platform/skeletal/ArmatureFactory.h"

namespace {

using boardkit::levelDoc;
using boardkit::row;

class SpecialTileTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        auto* factory = engine::skeletal::ArmatureFactory::getInstance();
        for (const char* name : {"ColorBall", "Hammer", "Missile"})
            if (!factory->getDragonBonesData(name))
                factory->loadDragonBonesData(std::string("dragonbones/") + name + "_ske.json", "", 1.0f);
    }

    // Gives a board tile another face and files it under it.
    void turnInto(Card* tile, const ZType& face) {
        auto& active = const_cast<Model::FaceMap&>(model->getActiveTypeMap());
        model->removeCardFromTypeMap(tile, active);
        tile->doChange(face, true);
        model->updateTypeMap(tile);
    }
    Card* overlay(Card* tile, Card::Type kind) {
        Card* on = Root_Object::borrowObject<Card>();
        on->init(kind, 0, true);
        tile->addOn(on, true);
        return on;
    }
    bool piecesIdle() const {
        return model->getForks().empty() && model->getColorBalls().empty() && model->getMissiles().empty();
    }
};

TEST_F(SpecialTileTest, PlainTilesGiveTheBreakerAndClearOnNothingToDo) {
    play(levelDoc(2, 6, {row(6)}));
    const std::size_t tiles = model->getCardMap().size();
    EXPECT_FALSE(model->dealNoCardOpera());
    for (const auto& [cell, tile] : model->getCardMap()) model->clearOn(tile);
    model->correctCard();
    director()->stepSeconds(1);
    EXPECT_EQ(model->getCardMap().size(), tiles);
    EXPECT_TRUE(model->getRemoveCards().empty());
    // A whole level by taps: no piece is ever made.
    for (int i = 0; i < 20 && !model->getCardMap().empty(); ++i) {
        tap(model->getCardMap().begin()->second);
        director()->stepSeconds(0.5f);
        EXPECT_TRUE(piecesIdle());
    }
    EXPECT_TRUE(model->getCardMap().empty());
}

TEST_F(SpecialTileTest, OverlaysHoldTheTileAndNeighboursBreakThem) {
    play(levelDoc(2, 6, {row(6)}));
    Card* a = tileAt(-4, 0, 1);
    Card* b = tileAt(-2, 0, 1);
    Card* c = tileAt(0, 0, 1);
    Card* ice = overlay(b, Card::Ice);
    Card* insect = overlay(c, Card::Insect);
    insect->setHp(2);

    // Held by its overlay: the tap does nothing.
    tap(b);
    director()->stepFrames(1);
    EXPECT_TRUE(model->getCollectCards().empty());

    // Taking a puts b's ice to death.
    tap(a);
    director()->stepFrames(1);
    EXPECT_TRUE(b->getOns().empty());
    EXPECT_NE(std::find(model->getRemoveCards().begin(), model->getRemoveCards().end(), ice), model->getRemoveCards().end());
    director()->stepSeconds(0.5f);
    EXPECT_TRUE(ice->isInPool());

    // Taking b (c's neighbour) costs the insect a hit point; it then moves.
    tap(b);
    director()->stepFrames(2);
    EXPECT_EQ(insect->getHp(), 1);
    EXPECT_TRUE(c->getOns().empty());
    ASSERT_NE(insect->getRelyOn(), nullptr);
    EXPECT_NE(insect->getRelyOn(), c);
}

TEST_F(SpecialTileTest, EveryTouchTurnsTheUncoveredBoxes) {
    play(levelDoc(2, 6, {row(6)}));
    Card* boxed = tileAt(4, 0, 1);
    Card* box = overlay(boxed, Card::Box);
    box->doClose();
    const_cast<Model::CellMap&>(model->getBoxMap())[boxed->getGrid3D()] = boxed;
    clearSounds();
    // A closed box holds its tile; any tile the player takes turns it.
    tap(boxed);
    director()->stepFrames(1);
    EXPECT_TRUE(model->getCollectCards().empty());
    EXPECT_FALSE(box->getOpened());
    tap(tileAt(-2, 0, 1));
    director()->stepFrames(1);
    EXPECT_TRUE(box->getOpened());
    EXPECT_EQ(soundsPlayed(Sound::Box), 1);
    tap(tileAt(-4, 0, 1));
    director()->stepFrames(1);
    EXPECT_FALSE(box->getOpened());
}

TEST_F(SpecialTileTest, TheBreakerClearsTheOnlyHeldTile) {
    play(levelDoc(1, 3, {row(1)}));
    Card* tile = model->getCardMap().begin()->second;
    overlay(tile, Card::Ice);
    director()->stepFrames(1);
    EXPECT_TRUE(tile->getOns().empty());
}

TEST_F(SpecialTileTest, ColourBallsRepaintOneSetOnce) {
    play(levelDoc(2, 7, {row(7)}));
    // Seven tiles: three of each face and one more, which becomes the colour tile.
    auto faces = tilesByFace();
    Card* color = nullptr;
    for (auto& [face, tiles] : faces)
        if (tiles.size() > 3) color = tiles.back();
    ASSERT_NE(color, nullptr);
    turnInto(color, ZType(Card::Color, 0));
    tap(color);
    director()->stepFrames(1);
    EXPECT_EQ(model->getColorBalls().size(), 3u);
    director()->stepSeconds(3);
    EXPECT_TRUE(piecesIdle());
    EXPECT_TRUE(color->isInPool());
    // All six plain tiles now share one face, each filed under it once.
    std::set<ZType> left;
    for (const auto& [cell, tile] : model->getCardMap()) left.insert(tile->getCardType());
    EXPECT_EQ(left.size(), 1u);
    std::size_t filed = 0;
    for (const auto& [face, cells] : model->getActiveTypeMap()) filed += cells.size();
    EXPECT_EQ(filed, 6u);
}

TEST_F(SpecialTileTest, MissilesDestroyOneSetOnce) {
    play(levelDoc(2, 7, {row(7)}));
    Card* missile = nullptr;
    for (auto& [face, tiles] : tilesByFace())
        if (tiles.size() > 3) missile = tiles.back();
    ASSERT_NE(missile, nullptr);
    turnInto(missile, ZType(Card::Missile, 0));
    clearSounds();
    tap(missile);
    director()->stepFrames(1);
    EXPECT_EQ(model->getMissiles().size(), 3u);
    // A shuffle now would move the tiles the missiles fly at.
    EXPECT_FALSE(model->doRefresh());
    EXPECT_TRUE(model->getRefreshCards().empty());
    director()->stepSeconds(3);
    EXPECT_TRUE(piecesIdle());
    EXPECT_EQ(model->getCardMap().size(), 3u);
    EXPECT_EQ(soundsPlayed(Sound::MissileHit), 3);
}

TEST_F(SpecialTileTest, ForksKnockThePizzaAndASpareForkIsSpent) {
    play(levelDoc(2, 6, {row(6)}));
    Card* pizza = tileAt(-4, 0, 1);
    Card* fork = tileAt(-2, 0, 1);
    Card* spare = tileAt(0, 0, 1);
    turnInto(pizza, ZType(Card::Pizza, 0));
    pizza->setHp(1);
    pizza->setRealHp(1);
    turnInto(fork, ZType(Card::Fork, 0));
    turnInto(spare, ZType(Card::Fork, 0));
    tap(fork);
    director()->stepFrames(1);
    EXPECT_EQ(pizza->getHp(), 0);
    EXPECT_EQ(model->getForks().size(), 1u);
    director()->stepSeconds(2);
    EXPECT_TRUE(piecesIdle());
    EXPECT_TRUE(pizza->isInPool());
    // No pizza left: the fork still leaves the board and goes back to its pool.
    tap(spare);
    director()->stepSeconds(1);
    EXPECT_TRUE(spare->isInPool());
    EXPECT_TRUE(piecesIdle());
}

} // namespace

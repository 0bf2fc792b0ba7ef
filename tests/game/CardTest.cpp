// A tile on its own: its look from the kind's entry, its questions and its
// moves on the manual clock.
#include <string>
#include <vector>

#include "tests/support/BoardTestKit.h"
#include "platform/scene/Label.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"

namespace {

// One row of the formatNumber table: the pattern, the number put into it and the exact text that
// must come out.
struct FormatCase {
    std::string pattern;
    int value;
    std::string expected;
};

class CardTest : public BoardTest {
protected:
    // Takes a tile from the pool, hangs it in the scene and notes it for TearDown. Use it only for
    // tiles the test leaves out of the pool; overlays are borrowed directly, because the tile that
    // carries them hands them back.
    Card* borrow() {
        Card* tile = Root_Object::borrowObject<Card>();
        scene->addChild(tile);
        borrowed.push_back(tile);
        return tile;
    }
    // A pooled tile is freed by its pool: every borrowed one goes back.
    void TearDown() override {
        // The tiles go back before the base fixture is torn down, while the scene they hang in is
        // still there.
        for (Card* tile : borrowed) tile->returnToPool();
        BoardTest::TearDown();
    }
    std::vector<Card*> borrowed;
};

TEST_F(CardTest, DataPatternsTakeOneIntegerAndPrintEverythingElseLiterally) {
    // Only the first integer directive takes the value: "%d-%d" with 1 gives "1-%d". Other
    // conversions and an oversized width such as "%999999d" stay as text, "%%" shrinks to one
    // percent sign, and the precision in "%.3d" counts digits without the sign, so -4 gives
    // "-004".
    const std::vector<FormatCase> cases = {
        {"Card(%d).png", 7, "Card(7).png"},
        {"hp_%02d", 5, "hp_05"},
        {"%i%%", 3, "3%"},
        {"%s.png", 4, "%s.png"},
        {"%d-%d", 1, "1-%d"},
        {"%n%x%f", 9, "%n%x%f"},
        {"%999999d", 2, "%999999d"},
        {"%.3d", -4, "-004"},
        {"tail%", 1, "tail%"},
        {"", 1, ""},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(Card::formatNumber(c.pattern, c.value), c.expected) << c.pattern;
}

TEST_F(CardTest, PlainTileTakesFourCellsAndItsPictureFromTheSheetNumbering) {
    Card* tile = borrow();
    tile->init(Card::Normal, 4, true);
    // The vectors are compared element by element, so the order counts too: x runs first, then y,
    // all on z 0.
    const std::vector<ZGrid3D> cells = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    EXPECT_EQ(tile->getGrids(), cells);
    ASSERT_NE(tile->getSprite(), nullptr);
    // Face value 4 gives picture 5, because values start at 0 and the picture names at 1.
    EXPECT_EQ(tile->getSprite()->getMissingName(), "Card(5).png");
    ASSERT_NE(tile->getMask(), nullptr);
    EXPECT_FALSE(tile->getMask()->isVisible());
}

TEST_F(CardTest, RedrawReplacesCellsAndHitPointLabelInsteadOfAddingThem) {
    TempAssetRoot extra;
    // This entry has two cells, three hit points and a picture name built from the hit points, so
    // 3 must lead to "ice3.png".
    extra.write("data/cardInfo.json", R"({"ice": {"type": "frame", "format_hp": "ice%d.png", "scale": 0,
        "hp": {"file": "font/lv.fnt", "amount": 3, "scale": 1},
        "grid": [{"x": 0, "y": 0}, {"x": 1, "y": 0}]}})");
    // The table is read again only after the file is written, and the tile is initialised only
    // after loading ends; in another order the tile would take its look from the earlier table.
    LocalData::getInstance()->onClear(false);
    while (!LocalData::getInstance()->isComplete()) LocalData::getInstance()->onLoad();

    Card* tile = borrow();
    tile->init(Card::Ice, 0, true);
    // With init this makes three draws of the same kind. If a draw added to the one before, there
    // would be 6 cells instead of 2 and three labels instead of one.
    tile->doChange(tile->getCardType(), true);
    tile->doChange(tile->getCardType(), true);
    EXPECT_EQ(tile->getGrids().size(), 2u);
    int labels = 0;
    for (engine::Node* child : tile->getChildren())
        if (child->getTag() == Card::kHpTag) ++labels;
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(tile->getHp(), 3);
    // "scale" 0 reads as the default 0.8.
    EXPECT_FLOAT_EQ(tile->getSprite()->getScale(), 0.8f);
    EXPECT_EQ(tile->getSprite()->getMissingName(), "ice3.png");
}

TEST_F(CardTest, UnknownKindHasNoLookAndNoCellsButStillTakesStates) {
    Card* tile = borrow();
    tile->init(Card::Stone, 0, true);
    EXPECT_TRUE(tile->getGrids().empty());
    EXPECT_EQ(tile->getSprite(), nullptr);
    // The state changes although there is no sprite, so a tile without a look still answers
    // canTouched by its state.
    tile->doActive();
    EXPECT_TRUE(tile->canTouched(false));
}

TEST_F(CardTest, WhoMayBeTakenByStateAndForce) {
    struct Case {
        Root_Node::State state;
        bool normal;
        bool forced;
    };
    // Force lifts the refusal for Inactive only; in the last four states a tile is refused either
    // way.
    const std::vector<Case> cases = {
        {Root_Node::Active, true, true},  {Root_Node::Inactive, false, true}, {Root_Node::Take, false, false},
        {Root_Node::Collect, false, false}, {Root_Node::Dying, false, false}, {Root_Node::Idle, false, false},
    };
    Card* tile = borrow();
    tile->init(Card::Normal, 0, true);
    for (const Case& c : cases) {
        tile->setState(c.state);
        EXPECT_EQ(tile->canTouched(false), c.normal) << c.state;
        EXPECT_EQ(tile->canTouched(true), c.forced) << c.state;
    }
    tile->setState(Root_Node::Active);
    // The lock outranks force: the tile is Active here and a forced take is still refused.
    tile->setLocked(true);
    EXPECT_FALSE(tile->canTouched(true));
    tile->setLocked(false);

    // The overlay is not taken through borrow(), since removeOn puts it back in the pool and
    // TearDown would return it a second time.
    Card* ice = Root_Object::borrowObject<Card>();
    ice->init(Card::Ice, 0, true);
    tile->addOn(ice, true);
    // An overlay acts like the Inactive state: it stops a normal take but not a forced one.
    EXPECT_FALSE(tile->canTouched(false));
    EXPECT_TRUE(tile->canTouched(true));
    tile->removeOn(nullptr, true);
    EXPECT_TRUE(ice->isInPool());
    EXPECT_TRUE(tile->canTouched(false));

    tile->setState(Root_Node::Return);
    EXPECT_TRUE(tile->canUndo());
    tile->setState(Root_Node::Dying);
    EXPECT_FALSE(tile->canUndo());
}

TEST_F(CardTest, TwoFingersCountOnePressAndTwoReleasesGoBelowZero) {
    Card* tile = borrow();
    tile->doTouch(true, engine::Vec2::ZERO);
    tile->doTouch(true, engine::Vec2::ZERO);
    EXPECT_EQ(tile->getTouchAmount(), 1);
    tile->doTouch(false, engine::Vec2::ZERO);
    tile->doTouch(false, engine::Vec2::ZERO);
    // The second press left the count at 1, but both releases subtract: 1, 0, -1. Code that reads
    // the count can't take 0 as its lowest value.
    EXPECT_EQ(tile->getTouchAmount(), -1);
}

TEST_F(CardTest, FlightToTheSameSlotDoesNothingAndAShiftRestartsAFlight) {
    Card* tile = borrow();
    tile->init(Card::Normal, 0, true);
    tile->doCollect(2, engine::Vec2(200, 100), false);
    EXPECT_EQ(tile->getState(), Root_Node::Collect);
    director()->stepSeconds(0.1f);
    // The same slot again: the flight goes on from where it is.
    tile->doCollect(2, engine::Vec2(900, 900), false);
    // A shift while still flying starts a new flight of 0.2 s to the new slot.
    tile->doReplace(3, engine::Vec2(300, 100));
    EXPECT_EQ(tile->getPlaceIndex(), 3);
    // 0.15 s into the new 0.2 s flight the tile is still on its way; the next 0.1 s brings it to
    // 0.25 s, past the end.
    director()->stepSeconds(0.15f);
    EXPECT_EQ(tile->getState(), Root_Node::Collect);
    director()->stepSeconds(0.1f);
    EXPECT_EQ(tile->getState(), Root_Node::Arrive);
    // X is the target given to doReplace. The 900 passed with the repeated slot 2 left no trace.
    EXPECT_NEAR(tile->getPositionX(), 300, 0.01);
    EXPECT_NEAR(tile->getScale(), 0.8f, 1e-4);

    // The slot is compared after landing as well: a collect to slot 3 with other coordinates must
    // not send the resting tile back to Collect.
    tile->doCollect(3, engine::Vec2(0, 0), false);
    EXPECT_EQ(tile->getState(), Root_Node::Arrive);
}

TEST_F(CardTest, ReuseClearsEverythingAndReturnsOverlays) {
    Card* tile = borrow();
    tile->init(Card::Normal, 3, true);
    Card* back = Root_Object::borrowObject<Card>();
    back->init(Card::Back, 0, true);
    tile->addOn(back, true);
    // Cell, slot, kind and overlay all get values unlike those of a fresh tile, so a field that
    // reuse failed to reset would show below.
    tile->updateGrid3d(ZGrid3D(2, 3, 1));
    tile->setPlaceIndex(4);
    tile->returnToPool();
    EXPECT_TRUE(back->isInPool());
    Card* again = Root_Object::borrowObject<Card>();
    // Both the tile and its overlay are in the pool now. The checks that follow mean something
    // only if the tile that was used comes out again.
    ASSERT_EQ(again, tile);
    EXPECT_EQ(again->getGrid3D(), ZGrid3D::INVALID);
    EXPECT_EQ(again->getCardType(), ZType::NONE);
    EXPECT_EQ(again->getPlaceIndex(), -1);
    EXPECT_TRUE(again->getGrids().empty());
    EXPECT_TRUE(again->getOns().empty());
    EXPECT_EQ(again->getState(), Root_Node::Idle);
    again->returnToPool();
}

TEST_F(CardTest, AReusedTileFadesInOnItsFirstFramesAndRunsNothingWhilePooled) {
    Card* tile = borrow();
    tile->init(Card::Normal, 3, true);
    director()->stepFrames(2);
    ASSERT_EQ(tile->getOpacity(), 255);
    // The next borrow() records the same tile again; without clearing, the list would hold it
    // twice and TearDown would return it twice.
    borrowed.clear();
    tile->returnToPool();
    EXPECT_EQ(tile->getNumberOfRunningActions(), 0u);
    Card* again = borrow();
    ASSERT_EQ(again, tile);
    again->init(Card::Normal, 3, true);
    director()->stepFrames(1);
    // The first frame after reuse still shows opacity 0 and the second shows 255, so the old 255
    // must not survive the pool, and the frames are stepped one at a time.
    EXPECT_EQ(again->getOpacity(), 0);
    director()->stepFrames(1);
    EXPECT_EQ(again->getOpacity(), 255);
}

} // namespace

// Taps through the platform's dispatcher: which tile is taken, where it goes
// in the tray, and the taps that take nothing.
#include <string>
#include <vector>

#include "tests/support/BoardTestKit.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/EventTouch.h"
#include "platform/scene/Touch.h"
#include "storage/Item.h"

namespace {

using boardkit::levelDoc;
using boardkit::row;

class TrayTest : public BoardTest {
protected:
    // Twelve uncovered tiles of four faces; A to D name the faces in order.
    void playTwelve() {
        play(levelDoc(4, 12, {row(12)}));
        faces = facesOnBoard();
        ASSERT_EQ(faces.size(), 4u);
    }
    // Taps the next free tile of each face letter, all in one frame.
    void tapFaces(const std::string& letters) {
        for (char c : letters) {
            Card* tile = freeTileOf(faces[static_cast<std::size_t>(c - 'A')]);
            ASSERT_NE(tile, nullptr) << c;
            tap(tile);
        }
    }
    std::string trayLetters() const {
        std::string out;
        for (Card* t : model->getCollectCards())
            for (std::size_t i = 0; i < faces.size(); ++i)
                if (t->getCardType() == faces[i]) out += static_cast<char>('A' + i);
        return out;
    }
    // The Undo booster as the level flow runs it.
    bool undo() { return game()->useItem(static_cast<int>(ItemID::Undo)); }
    bool onBoard(const Card* tile) const {
        auto it = model->getCardMap().find(tile->getGrid3D());
        return it != model->getCardMap().end() && it->second == tile;
    }
    std::vector<ZType> faces;
};

TEST_F(TrayTest, SlotChoiceAndShifts) {
    struct Case {
        std::vector<std::string> taps;  // one entry per frame group, 0.8 s apart
        std::string tray;
    };
    const std::vector<Case> cases = {
        {{"ABC", "B"}, "ABBC"},
        {{"AB", "A"}, "AAB"},
        {{"AB", "C"}, "ABC"},
        // Still flying: the second A goes beside the first, the C to the end.
        {{"ABAC"}, "AABC"},
        {{"AA", "A"}, ""},
        {{"AAB", "A"}, "B"},
    };
    for (const Case& c : cases) {
        model->resetData();
        playTwelve();
        for (const std::string& group : c.taps) {
            tapFaces(group);
            director()->stepSeconds(0.8f);
        }
        EXPECT_EQ(trayLetters(), c.tray);
        // The row is closed up from the left: every tile sits at its index.
        const std::vector<int> slots = traySlots();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(slots[i], static_cast<int>(i)) << c.tray;
            EXPECT_NEAR(model->getCollectCards()[i]->getPositionX(), Model::countPlacePos(static_cast<int>(i)).x, 0.01);
        }
    }
}

TEST_F(TrayTest, InsertionShiftsTheRightPartOneSlotOn) {
    playTwelve();
    tapFaces("ABC");
    director()->stepSeconds(0.5f);
    Card* c = model->getCollectCards()[2];
    tapFaces("B");
    // The list moves at once, the tile on screen at the next tray step.
    EXPECT_EQ(model->getCollectCards()[3], c);
    EXPECT_EQ(c->getPlaceIndex(), 2);
    director()->stepFrames(1);
    EXPECT_EQ(c->getPlaceIndex(), 3);
    director()->stepSeconds(0.3f);
    EXPECT_NEAR(c->getPositionX(), Model::countPlacePos(3).x, 0.01);
    EXPECT_EQ(model->getRecordCards().size(), 4u);
}

TEST_F(TrayTest, PressOnOneTileAndLiftOverAnotherTakesNothing) {
    playTwelve();
    Card* x = freeTileOf(faces[0]);
    Card* y = freeTileOf(faces[1]);
    input()->touchBegan(1, pointOf(x));
    EXPECT_EQ(x->getTouchAmount(), 1);
    input()->touchMoved(1, pointOf(y));
    input()->touchEnded(1, pointOf(y));
    director()->stepFrames(2);
    EXPECT_TRUE(model->getCollectCards().empty());
    EXPECT_EQ(x->getTouchAmount(), 0);
    EXPECT_EQ(y->getTouchAmount(), 0);
    EXPECT_TRUE(model->getTouchMap().empty());
    EXPECT_EQ(model->remaindCard(), 12);
}

TEST_F(TrayTest, FullTrayRefusesSilentlyEvenWhileThreeAreDying) {
    playTwelve();
    clearSounds();
    tapFaces("AABBCCD");
    EXPECT_EQ(soundsPlayed(Sound::CardReset), 7);
    Card* refused = freeTileOf(faces[3]);
    tap(refused);
    EXPECT_EQ(soundsPlayed(Sound::CardReset), 7);
    EXPECT_EQ(model->getCardMap().count(refused->getGrid3D()), 1u);
    EXPECT_EQ(model->getCollectCards().size(), 7u);
    EXPECT_EQ(model->remaindCard(), 5);

    // A full tray whose three A's are dying still refuses.
    model->resetData();
    playTwelve();
    tapFaces("AABBCDA");
    for (int i = 0; i < 60 && model->getCollectCards()[0]->getState() != Root_Node::Dying; ++i) director()->stepFrames(1);
    ASSERT_EQ(model->getCollectCards()[0]->getState(), Root_Node::Dying);
    clearSounds();
    tapFaces("D");
    EXPECT_EQ(soundsPlayed(Sound::CardReset), 0);
    EXPECT_EQ(model->getCollectCards().size(), 7u);
}

TEST_F(TrayTest, TapsOutsidePlayAreIgnored) {
    start(levelDoc(4, 12, {row(12)}));
    // The tiles are dealt and flying in, not yet in play.
    while (state() != game::FlyInLayers) director()->stepFrames(1);
    ASSERT_FALSE(model->getCardMap().empty());
    Card* tile = model->getCardMap().begin()->second;
    tap(tile);
    EXPECT_TRUE(model->getTouchMap().empty());
    EXPECT_EQ(tile->getTouchAmount(), 0);

    ASSERT_TRUE(stepUntilPlaying());
    game()->setState(game::DoUndo);
    tap(tile);
    director()->stepFrames(1);
    EXPECT_TRUE(model->getCollectCards().empty());
}

TEST_F(TrayTest, StaleTouchIsDroppedByTheTenthSecondCleanUp) {
    playTwelve();
    Card* tile = freeTileOf(faces[0]);
    input()->touchBegan(1, pointOf(tile));
    ASSERT_EQ(model->getTouchMap().size(), 1u);
    director()->stepSeconds(0.2f);
    // Still held by the engine: kept.
    EXPECT_EQ(model->getTouchMap().size(), 1u);
    input()->touchCancelled(1, pointOf(tile));
    EXPECT_EQ(model->getTouchMap().size(), 1u);
    director()->stepSeconds(0.12f);
    EXPECT_TRUE(model->getTouchMap().empty());
    EXPECT_EQ(tile->getTouchAmount(), 0);
    EXPECT_TRUE(model->getCollectCards().empty());
}

TEST_F(TrayTest, ResetLetsGoOfTheTouchesHeld) {
    playTwelve();
    input()->touchBegan(1, pointOf(freeTileOf(faces[0])));
    input()->touchBegan(2, pointOf(freeTileOf(faces[1])));
    ASSERT_EQ(model->getTouchMap().size(), 2u);
    std::vector<engine::Touch*> held;
    for (const auto& [touch, tile] : model->getTouchMap()) held.push_back(touch);
    model->resetData();
    EXPECT_TRUE(model->getTouchMap().empty());
    // The fingers are still down: only the dispatcher's reference is left.
    for (engine::Touch* touch : held) EXPECT_EQ(touch->getReferenceCount(), 1);
    clearSounds();
    input()->touchEnded(1, engine::Vec2::ZERO);
    input()->touchEnded(2, engine::Vec2::ZERO);
    director()->stepSeconds(0.2f);
    EXPECT_TRUE(model->getTouchMap().empty());
    EXPECT_TRUE(model->getCollectCards().empty());
    EXPECT_TRUE(model->getRecordCards().empty());
    EXPECT_EQ(soundsPlayed(Sound::CardReset), 0);

    // The same fingers take tiles of the next level as usual.
    playTwelve();
    tapFaces("A");
    tap(freeTileOf(faces[1]), 2);
    EXPECT_EQ(trayLetters(), "AB");
    EXPECT_TRUE(model->getTouchMap().empty());
}

TEST_F(TrayTest, CoveredTileUnderTheFingerIsNeitherPressedNorTaken) {
    // The upper tile shares only cell (1, 1): at (0, 0) the covered lower tile is on top.
    play(levelDoc(1, 3, {{{0, 0}, {6, 0}}, {{1, 1}}}));
    Card* covered = tileAt(0, 0, 1);
    ASSERT_NE(covered, nullptr);
    ASSERT_EQ(model->findTouchCard(pointOfCell(0, 0)), covered);
    ASSERT_TRUE(covered->isInactive());
    clearSounds();
    input()->touchBegan(1, pointOfCell(0, 0));
    EXPECT_EQ(covered->getTouchAmount(), 0);
    EXPECT_TRUE(model->getTouchMap().empty());
    input()->touchEnded(1, pointOfCell(0, 0));
    director()->stepSeconds(0.3f);
    EXPECT_TRUE(model->getCollectCards().empty());
    EXPECT_EQ(tileAt(0, 0, 1), covered);
    EXPECT_EQ(model->remaindCard(), 3);
    EXPECT_EQ(soundsPlayed(Sound::CardReset), 0);
}

TEST_F(TrayTest, TwoTouchesInOneEventEachTakeTheirTile) {
    playTwelve();
    Card* a = freeTileOf(faces[0]);
    Card* b = freeTileOf(faces[1]);
    // The test holds the touches as the engine does while the fingers are down.
    auto* first = new engine::Touch(11, pointOf(a));
    auto* second = new engine::Touch(12, pointOf(b));
    auto send = [&](engine::EventTouch::EventCode code) {
        auto* event = new engine::EventTouch(code, {first, second});
        input()->dispatchEvent(event);
        event->release();
    };
    send(engine::EventTouch::EventCode::BEGAN);
    EXPECT_EQ(model->getTouchMap().size(), 2u);
    EXPECT_EQ(a->getTouchAmount(), 1);
    EXPECT_EQ(b->getTouchAmount(), 1);
    send(engine::EventTouch::EventCode::ENDED);
    EXPECT_EQ(trayLetters(), "AB");
    EXPECT_TRUE(model->getTouchMap().empty());
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(second->getReferenceCount(), 1);
    first->release();
    second->release();
}

TEST_F(TrayTest, SecondFingerOnATakenTileTakesNothing) {
    playTwelve();
    Card* tile = freeTileOf(faces[0]);
    const engine::Vec2 p = pointOf(tile);
    input()->touchBegan(1, p);
    input()->touchBegan(2, p);
    EXPECT_EQ(model->getTouchMap().size(), 2u);
    input()->touchEnded(1, p);
    EXPECT_EQ(model->getCollectCards().size(), 1u);
    input()->touchEnded(2, p);
    EXPECT_EQ(model->getCollectCards().size(), 1u);
    EXPECT_EQ(tile->getTouchAmount(), -1);
    EXPECT_TRUE(model->getTouchMap().empty());
}

TEST_F(TrayTest, TakenTileKeepsItsMaskFadeFrameByFrame) {
    // (0, 0) lies under (1, 1); (4, 0) is free.
    play(levelDoc(1, 3, {{{0, 0}, {4, 0}}, {{1, 1}}}));
    Card* free = tileAt(4, 0, 1);
    Card* top = tileAt(1, 1, 2);
    Card* bottom = tileAt(0, 0, 1);
    ASSERT_TRUE(free && top && bottom);
    engine::Node* freeMask = free->getMask();
    engine::Node* bottomMask = bottom->getMask();
    ASSERT_TRUE(freeMask && bottomMask);

    // An uncovered tile's mask stays hidden and clear all the way into the tray.
    tap(free);
    for (int frame = 0; frame < 15; ++frame) {
        EXPECT_FALSE(freeMask->isVisible()) << frame;
        EXPECT_EQ(freeMask->getOpacity(), 0) << frame;
        director()->stepFrames(1);
    }

    // Taken while its mask is still fading out, the fade starts again from
    // where it is and ends hidden.
    tap(top);
    director()->stepFrames(4);
    const int fading = bottomMask->getOpacity();
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, 150);
    tap(bottom);
    director()->stepFrames(1);
    EXPECT_TRUE(bottomMask->isVisible());
    EXPECT_EQ(bottomMask->getOpacity(), fading);
    director()->stepFrames(5);
    EXPECT_TRUE(bottomMask->isVisible());
    EXPECT_LT(bottomMask->getOpacity(), fading);
    director()->stepSeconds(0.15f);
    EXPECT_FALSE(bottomMask->isVisible());
    EXPECT_EQ(bottomMask->getOpacity(), 0);
}

// --- undo and the extra slot

TEST_F(TrayTest, UndoSendsTheLastTakenTileBackAndClosesTheRow) {
    struct Case {
        const char* what;
        std::string first, last;  // taps before and the one taken last
        std::string trayAfter;
    };
    const std::vector<Case> cases = {
        {"last at the end", "AB", "C", "AB"},
        // B goes in before C; C moves from slot 2 back to slot 1.
        {"last in the middle", "ABC", "B", "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model->resetData();
        playTwelve();
        tapFaces(c.first);
        director()->stepSeconds(0.5f);
        tapFaces(c.last);
        director()->stepSeconds(0.5f);
        Card* last = model->getRecordCards().back();
        clearSounds();
        ASSERT_TRUE(undo());
        EXPECT_EQ(state(), game::DoUndo);
        EXPECT_EQ(soundsPlayed(Sound::CardReset), 1);
        EXPECT_EQ(trayLetters(), c.trayAfter);
        EXPECT_EQ(last->getState(), Root_Node::Return);
        director()->stepSeconds(0.25f);
        EXPECT_EQ(state(), game::Playing);
        EXPECT_TRUE(onBoard(last));
        EXPECT_TRUE(last->isActive());
        EXPECT_EQ(model->getActiveTypeMap().at(last->getCardType()).count(last->getGrid3D()), 1u);
        EXPECT_EQ(model->remaindCard(), 12 - static_cast<int>(c.trayAfter.size()));
        EXPECT_EQ(std::count(model->getRecordCards().begin(), model->getRecordCards().end(), last), 0);
        EXPECT_TRUE(model->getReturnCards().empty());
        for (std::size_t i = 0; i < model->getCollectCards().size(); ++i) {
            EXPECT_EQ(model->getCollectCards()[i]->getPlaceIndex(), static_cast<int>(i));
            EXPECT_NEAR(model->getCollectCards()[i]->getPositionX(), Model::countPlacePos(static_cast<int>(i)).x, 0.01);
        }
        // The returned tile can be taken again.
        tap(last);
        director()->stepSeconds(0.5f);
        EXPECT_EQ(model->getCollectCards().size(), c.trayAfter.size() + 1);
    }
}

TEST_F(TrayTest, UndoOfATileStillFlyingInLosesNothing) {
    playTwelve();
    tapFaces("AB");
    director()->stepFrames(3);
    Card* flying = model->getCollectCards().back();
    ASSERT_EQ(flying->getState(), Root_Node::Collect);
    ASSERT_TRUE(undo());
    // It turns in the air and lands on its own cell; it never arrives in the tray.
    for (int frame = 0; frame < 40; ++frame) {
        director()->stepFrames(1);
        const int inPlay = model->remaindCard() + static_cast<int>(model->getCollectCards().size() +
                                                                  model->getReturnCards().size());
        ASSERT_EQ(inPlay, 12) << frame;
        ASSERT_NE(flying->getState(), Root_Node::Arrive) << frame;
    }
    EXPECT_TRUE(onBoard(flying));
    EXPECT_EQ(trayLetters(), "A");
    EXPECT_EQ(model->remaindCard(), 11);
}

TEST_F(TrayTest, TileOnItsWayBackKeepsTheLevelInPlay) {
    // Four tiles of one face: three leave, the fourth rests alone.
    play(levelDoc(1, 6, {row(4)}));
    for (int i = 0; i < 4; ++i) tap(model->getCardMap().begin()->second);
    director()->stepSeconds(0.8f);
    ASSERT_TRUE(model->getCardMap().empty());
    ASSERT_EQ(model->getCollectCards().size(), 1u);
    // By the booster or a revive, whose last tick may come before the landing.
    for (const bool revive : {false, true}) {
        SCOPED_TRACE(revive ? "revive" : "undo");
        if (revive) game()->doRevive(true, false);
        else ASSERT_TRUE(undo());
        // Tray and board are empty while it flies: no win.
        for (int frame = 0; frame < 40; ++frame) {
            director()->stepFrames(1);
            ASSERT_NE(state(), game::GotoSuc) << frame;
        }
        EXPECT_EQ(state(), game::Playing);
        EXPECT_EQ(model->remaindCard(), 1);
        tap(model->getCardMap().begin()->second);
        director()->stepSeconds(0.5f);
        ASSERT_EQ(model->getCollectCards().size(), 1u);
    }
}

TEST_F(TrayTest, UndoAfterAMatchSkipsTheDyingTiles) {
    playTwelve();
    tapFaces("B");
    director()->stepSeconds(0.3f);
    Card* b = model->getCollectCards().back();
    tapFaces("AAA");
    for (int i = 0; i < 60 && model->getCollectCards()[1]->getState() != Root_Node::Dying; ++i) director()->stepFrames(1);
    ASSERT_EQ(model->getCollectCards()[1]->getState(), Root_Node::Dying);
    ASSERT_TRUE(undo());
    director()->stepSeconds(0.5f);
    EXPECT_TRUE(onBoard(b));
    EXPECT_TRUE(model->getCollectCards().empty());
    EXPECT_TRUE(model->getRecordCards().empty());
    EXPECT_EQ(model->remaindCard(), 9);
    // Nothing left to undo: refused, nothing changes.
    EXPECT_FALSE(undo());
    EXPECT_EQ(state(), game::Playing);
    EXPECT_EQ(model->remaindCard(), 9);
}

TEST_F(TrayTest, ReturnedTileCoversAgainAndWidensTheBorder) {
    // (10, 0) reaches the border line 11; (0, 0) is under (1, 1).
    play(levelDoc(1, 6, {{{0, 0}, {10, 0}, {-4, 0}, {-4, -4}, {2, -4}}, {{1, 1}}}, R"("border":{"right":11})"));
    Card* top = tileAt(1, 1, 2);
    Card* bottom = tileAt(0, 0, 1);
    Card* edge = tileAt(10, 0, 1);
    ASSERT_TRUE(top && bottom && edge);
    const float wide = 7.0f / 11;
    EXPECT_FLOAT_EQ(model->getBgNode()->getScale(), wide);
    tap(top);
    tap(edge);
    director()->stepSeconds(0.5f);
    EXPECT_TRUE(bottom->isActive());
    EXPECT_EQ(model->getRight(), Model::kRight);
    EXPECT_FLOAT_EQ(model->getBgNode()->getScale(), Model::kMaxScale);

    ASSERT_TRUE(undo());
    director()->stepSeconds(0.5f);
    EXPECT_EQ(model->getRight(), 11);
    EXPECT_FLOAT_EQ(model->getBgNode()->getScale(), wide);
    const auto& line = model->getBorderMap().at(ZDirection::Right);
    EXPECT_TRUE(std::any_of(line.begin(), line.end(), [edge](const auto& e) { return e.second == edge; }));
    ASSERT_TRUE(undo());
    director()->stepSeconds(0.5f);
    EXPECT_TRUE(onBoard(top));
    EXPECT_TRUE(bottom->isInactive());
    EXPECT_TRUE(bottom->getMask()->isVisible());
    EXPECT_EQ(model->getInactiveTypeMap().at(bottom->getCardType()).count(bottom->getGrid3D()), 1u);
    EXPECT_EQ(model->findTouchCard(pointOfCell(1, 1)), top);
}

TEST_F(TrayTest, ReviveReturnsUpToThreeTilesATenthOfASecondApart) {
    struct Case {
        std::string taps;
        int returned;
    };
    for (const Case& c : {Case{"AB", 2}, Case{"ABCD", 3}}) {
        SCOPED_TRACE(c.taps);
        model->resetData();
        playTwelve();
        tapFaces(c.taps);
        director()->stepSeconds(0.5f);
        std::vector<Card*> expected(model->getRecordCards().rbegin(),
                                    model->getRecordCards().rbegin() + c.returned);
        game()->doRevive(true, false);
        EXPECT_EQ(state(), game::DoRevive);
        // One return every tick, one more tick to find nothing (fewer than
        // three) and one to resume play.
        std::vector<std::size_t> trayPerTick;
        for (int i = 0; i < 60 && state() == game::DoRevive; ++i) {
            const std::size_t before = model->getCollectCards().size();
            director()->stepFrames(1);
            if (model->getCollectCards().size() != before) trayPerTick.push_back(model->getCollectCards().size());
        }
        EXPECT_EQ(state(), game::Playing);
        EXPECT_EQ(static_cast<int>(trayPerTick.size()), c.returned);
        EXPECT_EQ(model->getCollectCards().size(), c.taps.size() - static_cast<std::size_t>(c.returned));
        director()->stepSeconds(0.3f);
        for (Card* t : expected) EXPECT_TRUE(onBoard(t));
        EXPECT_EQ(model->remaindCard(), 12 - static_cast<int>(model->getCollectCards().size()));
    }
}

TEST_F(TrayTest, ReviveOfAFullTrayResumesPlay) {
    playTwelve();
    tapFaces("AABBCCD");
    director()->stepSeconds(0.5f);
    ASSERT_EQ(state(), game::GotoRevive);
    game()->doRevive(true, false);
    director()->stepSeconds(1.0f);
    EXPECT_EQ(state(), game::Playing);
    EXPECT_EQ(trayLetters(), "AABB");
    EXPECT_EQ(model->remaindCard(), 8);
    EXPECT_EQ(game()->getGameInfo().reviveAmount, 1);
}

TEST_F(TrayTest, ExtraSlotOnceALevelAndSevenSlotsAfterTheReset) {
    playTwelve();
    ASSERT_TRUE(model->getCollectPanel()->seekByName("Add"));
    clearSounds();
    model->doAddGrid();
    model->doAddGrid();
    EXPECT_EQ(model->getPlaceCount(), Model::kDefaultPlaces + 1);
    EXPECT_EQ(game()->getGameInfo().addGridAmount, 1);
    EXPECT_EQ(soundsPlayed(Sound::AddGrid), 1);
    EXPECT_FALSE(model->getCollectPanel()->seekByName("Add")->isVisible());
    // Eight tiles with no match rest in the tray before the loss.
    tapFaces("AABBCCDD");
    director()->stepSeconds(0.5f);
    EXPECT_EQ(model->getCollectCards().size(), 8u);
    EXPECT_EQ(state(), game::GotoRevive);

    model->resetData();
    EXPECT_EQ(model->getPlaceCount(), Model::kDefaultPlaces);
    playTwelve();
    EXPECT_TRUE(model->getCollectPanel()->seekByName("Add")->isVisible());
    model->doAddGrid();
    EXPECT_EQ(model->getPlaceCount(), Model::kDefaultPlaces + 1);
}

TEST_F(TrayTest, FingerHeldOnATileThatIsMatchedAndPooled) {
    playTwelve();
    Card* held = freeTileOf(faces[0]);
    input()->touchBegan(1, pointOf(held));
    // A second finger takes it, two more make the set.
    tap(held, 2);
    for (int i = 0; i < 2; ++i) tap(freeTileOf(faces[0]), 3);
    director()->stepSeconds(0.6f);
    ASSERT_TRUE(model->getCollectCards().empty());
    ASSERT_TRUE(held->isInPool());
    ASSERT_EQ(model->getTouchMap().size(), 1u);
    input()->touchEnded(1, engine::Vec2::ZERO);
    EXPECT_TRUE(model->getTouchMap().empty());
    // The pooled tile is untouched: the next level's tile starts clean.
    EXPECT_EQ(held->getTouchAmount(), 0);

    // With the pool full the matched tile is let go, not pooled: the finger
    // still holds it until it lifts.
    model->resetData();
    playTwelve();
    const Root_Object::TypeKey key = freeTileOf(faces[0])->getClassTypeIndex();
    Root_Object::setMaxCount(key, 0);
    held = freeTileOf(faces[0]);
    input()->touchBegan(1, pointOf(held));
    tap(held, 2);
    for (int i = 0; i < 2; ++i) tap(freeTileOf(faces[0]), 3);
    director()->stepSeconds(0.6f);
    ASSERT_TRUE(model->getCollectCards().empty());
    ASSERT_EQ(model->getTouchMap().size(), 1u);
    EXPECT_EQ(model->getTouchMap().begin()->second->getReferenceCount(), 1u);
    input()->touchEnded(1, engine::Vec2::ZERO);
    EXPECT_TRUE(model->getTouchMap().empty());
    Root_Object::setMaxCount(key, Root_Object::kDefaultMaxCount);
}

} // namespace

// Taps through the platform's dispatcher: which tile is taken, where it goes
// in the tray, and the taps that take nothing.
#include <string>
#include <vector>

#include "tests/support/BoardTestKit.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/EventTouch.h"
#include "platform/scene/Touch.h"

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

} // namespace

// Matching in the tray, the combo on the clock, the score, the warning sign
// and the end of play.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/BoardTestKit.h"
#include "game/ScoreEffect.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/io/FileUtils.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/TextBMFont.h"

namespace {

using boardkit::levelDoc;
using boardkit::row;

// Deals levels by number of faces and taps tiles by face index, so a test can spell out the tray's
// contents as a list of small numbers. The faces vector is refilled by each deal, and an index
// refers to the latest one.
class MatchTest : public BoardTest {
protected:
    // Asks for three tiles of each face in a single row, so each face makes exactly one match:
    // playFaces(2) deals 6 tiles.
    void playFaces(int n) {
        play(levelDoc(n, 3 * n, {row(3 * n)}));
        faces = facesOnBoard();
        ASSERT_EQ(faces.size(), static_cast<std::size_t>(n));
    }
    void tapFace(std::size_t i) {
        Card* tile = freeTileOf(faces[i]);
        // A failed assertion leaves only this helper. The null tile is not tapped, but the calling
        // test carries on.
        ASSERT_NE(tile, nullptr);
        tap(tile);
    }
    void tapSet(std::size_t i) {
        // Each pass looks up a free tile anew, because the one tapped before has left for the
        // tray.
        for (int k = 0; k < 3; ++k) tapFace(i);
    }
    std::vector<ScoreEffect*> scoreLabels() const {
        std::vector<ScoreEffect*> out;
        // Looks at direct children of the model only; a label nested deeper would not be counted.
        for (engine::Node* child : model->getChildren())
            if (auto* effect = dynamic_cast<ScoreEffect*>(child)) out.push_back(effect);
        return out;
    }
    int dyingInTray() const {
        int n = 0;
        // The comparison adds 1 or 0. Dying tiles are still in the collect list until they leave,
        // which is what makes them countable here.
        for (Card* t : model->getCollectCards()) n += t->getState() == Root_Node::Dying;
        return n;
    }
    std::vector<ZType> faces;
};

TEST_F(MatchTest, ThirdEqualTileLandsBesideThePairAndTheThreeLeave) {
    playFaces(2);
    tapFace(0);
    tapFace(0);
    tapFace(1);
    director()->stepSeconds(0.5f);
    // The tray now holds two of face 0 and then this tile in slot 2. The pointer is kept because
    // its index changes twice below.
    Card* b = model->getCollectCards()[2];
    EXPECT_EQ(b->getState(), Root_Node::Take);
    clearSounds();
    tapFace(0);
    director()->stepFrames(1);
    // The new tile takes slot 2 beside its pair, and this one has moved to 3 one frame after the
    // tap, long before the newcomer lands.
    EXPECT_EQ(b->getPlaceIndex(), 3);
    director()->stepSeconds(0.25f);
    EXPECT_EQ(soundsPlayed(Sound::Collect), 1);
    EXPECT_EQ(model->getCombo(), 1);
    director()->stepSeconds(0.5f);
    ASSERT_EQ(model->getCollectCards().size(), 1u);
    EXPECT_EQ(model->getCollectCards()[0], b);
    // With slots 0 to 2 emptied, the tile left over closes up from 3 to 0.
    EXPECT_EQ(b->getPlaceIndex(), 0);
    EXPECT_NEAR(b->getPositionX(), Model::countPlacePos(0).x, 0.01);
}

TEST_F(MatchTest, MatchWaitsForItsTileToLandAndNeverTakesADyingOne) {
    playFaces(2);
    tapFace(0);
    tapFace(0);
    director()->stepSeconds(0.5f);
    tapFace(0);
    Card* third = model->getCollectCards()[2];
    int frames = 0;
    // While the third tile is in flight there are three equal tiles in the list, yet none may die
    // and the combo must stay at 0. The cap of 60 ends the loop if the tile never lands.
    for (; frames < 60 && third->getState() == Root_Node::Collect; ++frames) {
        EXPECT_EQ(dyingInTray(), 0) << "frame " << frames;
        EXPECT_EQ(model->getCombo(), 0) << "frame " << frames;
        director()->stepFrames(1);
    }
    // 0.2 s of flight; the three die at the tray step after it lands.
    EXPECT_GE(frames, 11);
    EXPECT_EQ(third->getState(), Root_Node::Arrive);
    director()->stepFrames(1);
    EXPECT_EQ(dyingInTray(), 3);
    EXPECT_EQ(model->getCombo(), 1);

    // A fourth equal tile landing while the three die rests on its own.
    model->resetData();
    // Six tiles of one face, so a fourth equal tile is free to tap after the first three.
    play(levelDoc(1, 6, {row(6)}));
    faces = facesOnBoard();
    ASSERT_EQ(faces.size(), 1u);
    const int before = game()->getTotalScore();
    tapFace(0);
    tapFace(0);
    director()->stepSeconds(0.5f);
    tapFace(0);
    // The two frames between the taps make the fourth tile land just after the third, while the
    // matched three are dying and still listed.
    director()->stepFrames(2);
    tapFace(0);
    Card* fourth = model->getCollectCards()[3];
    director()->stepSeconds(0.6f);
    EXPECT_EQ(model->getCombo(), 1);
    // One match at combo 1 is worth 20. Had the fourth tile formed a second match with dying ones,
    // the combo would be 2 and the gain 20 + 40 = 60.
    EXPECT_EQ(game()->getTotalScore() - before, 20);
    ASSERT_EQ(model->getCollectCards().size(), 1u);
    EXPECT_EQ(model->getCollectCards()[0], fourth);
    EXPECT_EQ(fourth->getState(), Root_Node::Take);
}

TEST_F(MatchTest, ScoreLabelTakesTheFontAndScaleOfTheComboAboveTheThree) {
    playFaces(6);
    const char* const fonts[] = {"font/lv.fnt", "font/lan.fnt", "font/hong.fnt", "font/huang.fnt", "font/zi.fnt", "font/zi.fnt"};
    for (int i = 0; i < 6; ++i) {
        // The sixth match stays at combo 5, so it expects the same font, scale and number as the
        // fifth.
        const int combo = std::min(i + 1, 5);
        tapSet(static_cast<std::size_t>(i));
        director()->stepSeconds(0.3f);
        ASSERT_EQ(model->getCombo(), combo);
        const std::vector<ScoreEffect*> labels = scoreLabels();
        ASSERT_EQ(labels.size(), 1u) << "match " << i + 1;
        ScoreEffect* label = labels[0];
        EXPECT_EQ(label->getLocalZOrder(), 33);
        // The scale runs from 1.5 at combo 1 to 1.9 at combo 5.
        EXPECT_NEAR(label->getScale(), 1.4f + 0.1f * static_cast<float>(combo), 1e-5) << i;
        // The three stood in slots 0 to 2: their mean is slot 1, and the label 100 above it.
        const engine::Vec2 mean = model->getCollectPanel()->convertToWorldSpace(Model::countPlacePos(1));
        EXPECT_NEAR(label->getPositionX(), mean.x, 0.01) << i;
        EXPECT_NEAR(label->getPositionY(), mean.y + 100, 0.01) << i;
        ASSERT_NE(label->getPrefab(), nullptr);
        auto* num = dynamic_cast<engine::ui::TextBMFont*>(label->getPrefab()->seekByName("Num"));
        ASSERT_NE(num, nullptr);
        EXPECT_EQ(num->getFntFile(), fonts[i]) << i;
        // The label shows the points of this match and not the total: 20, 40, 60, 80, 100 and 100
        // again.
        EXPECT_EQ(num->getString(), std::to_string(20 * combo)) << i;
        // The label has risen and gone before the next set, well within the combo's 5 s.
        director()->stepSeconds(1.2f);
        EXPECT_TRUE(scoreLabels().empty()) << i;
    }
}

TEST_F(MatchTest, ComboBarShowsTheTimeLeftAndTheComboDisplayGoesWithTheCombo) {
    playFaces(2);
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(model->getCollectPanel()->seekByName("ComboBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(model->getComboEft(), nullptr);
    EXPECT_EQ(bar->getPercent(), 0.0f);
    EXPECT_FALSE(model->getComboEft()->isVisible());
    tapSet(0);
    director()->stepSeconds(0.3f);
    ASSERT_EQ(model->getCombo(), 1);
    EXPECT_TRUE(model->getComboEft()->isVisible());
    for (const float left : {4.5f, 2.5f, 0.5f}) {
        // The step is worked out from the time still left, so each pass stops at its mark however
        // long the landing took.
        director()->stepSeconds(model->getComboTime() - left);
        EXPECT_NEAR(model->getComboTime(), left, 0.02f);
        // A full 5 s is 100 percent, hence the factor of 20: 4.5 s gives about 90, 2.5 s about 50
        // and 0.5 s about 10.
        EXPECT_NEAR(bar->getPercent(), model->getComboTime() * 20, 1e-3) << left;
        EXPECT_TRUE(model->getComboEft()->isVisible()) << left;
    }
    // About 0.5 s is left after the loop, so one more second runs the combo out.
    director()->stepSeconds(1.0f);
    EXPECT_EQ(model->getCombo(), 0);
    EXPECT_EQ(bar->getPercent(), 0.0f);
    EXPECT_FALSE(model->getComboEft()->isVisible());
}

TEST_F(MatchTest, ComboLivesFiveSecondsAfterEachMatch) {
    playFaces(4);
    const int before = game()->getTotalScore();
    tapSet(0);
    director()->stepSeconds(0.5f);
    EXPECT_EQ(model->getCombo(), 1);
    EXPECT_EQ(game()->getTotalScore() - before, 20);

    director()->stepSeconds(3.5f);  // the next match lands 4 s after the first
    tapSet(1);
    director()->stepSeconds(0.5f);
    EXPECT_EQ(model->getCombo(), 2);
    // The second match comes inside the 5 s and counts at combo 2: 20 + 40 = 60.
    EXPECT_EQ(game()->getTotalScore() - before, 60);

    director()->stepSeconds(5.5f);  // 6 s after the second
    EXPECT_EQ(model->getCombo(), 0);
    tapSet(2);
    director()->stepSeconds(0.5f);
    EXPECT_EQ(model->getCombo(), 1);
    // The combo had expired, so the third match is worth 20 again: 60 + 20 = 80.
    EXPECT_EQ(game()->getTotalScore() - before, 80);
}

TEST_F(MatchTest, ComboStopsAtFiveWithRibbonsOnlyOnTheWayFromFourToFive) {
    playFaces(6);
    const std::vector<int> combos = {1, 2, 3, 4, 5, 5};
    const int start = game()->getTotalScore();
    int score = start;
    for (std::size_t i = 0; i < combos.size(); ++i) {
        // Cleared on each pass, so the sound counts below belong to a single match.
        clearSounds();
        tapSet(i);
        director()->stepSeconds(0.5f);
        EXPECT_EQ(model->getCombo(), combos[i]);
        EXPECT_EQ(game()->getTotalScore() - score, 20 * combos[i]);
        score = game()->getTotalScore();
        EXPECT_EQ(soundsPlayed(Sound::ComboBase + combos[i]), 1) << i;
        // Index 4 is the fifth match, the step from 4 to 5. The sixth match plays the sound of
        // combo 5 again but brings no ribbon.
        EXPECT_EQ(soundsPlayed(Sound::Ribbon), i == 4 ? 1 : 0) << i;
    }
}

TEST_F(MatchTest, EndOfPlayTable) {
    // One row of the table: taps holds face indices in tapping order, places is the tray size, and
    // wait is the time in seconds between the last tap and reading the state.
    struct Case {
        const char* name;
        int faceCount;
        std::vector<std::size_t> taps;
        int places;
        float wait;
        int state;
    };
    // The first two rows differ only in the wait. Seven tiles as 2 + 2 + 2 + 1 hold no match and
    // fill the tray, but after 0.1 s the last one is still in its 0.2 s flight, so play goes on.
    // In the fourth row the three tiles of the other face remain on the board, which is why an
    // empty tray is no win there.
    const std::vector<Case> cases = {
        {"full and resting", 4, {0, 0, 1, 1, 2, 2, 3}, 7, 0.5f, game::GotoRevive},
        {"full, one still landing", 4, {0, 0, 1, 1, 2, 2, 3}, 7, 0.1f, game::Playing},
        {"seven resting in a tray of eight", 4, {0, 0, 1, 1, 2, 2, 3}, 8, 0.5f, game::Playing},
        {"tray empty, board not", 2, {0, 0, 0}, 7, 0.8f, game::Playing},
        {"board and tray empty", 1, {0, 0, 0}, 7, 0.8f, game::GotoSuc},
    };
    for (const Case& c : cases) {
        // All rows share one model, so what the previous row left behind is reset before the next
        // deal.
        model->resetData();
        playFaces(c.faceCount);
        // Set for every row; otherwise the eight places of the third row could carry over to the
        // next.
        model->setPlaceCount(c.places);
        for (std::size_t i : c.taps) tapFace(i);
        director()->stepSeconds(c.wait);
        EXPECT_EQ(state(), c.state) << c.name;
    }
}

TEST_F(MatchTest, WinComesInTheFrameTheLastThreeLeaveTheTray) {
    playFaces(1);
    tapSet(0);
    // Goes frame by frame to catch the moment itself. While tiles remain the state must be
    // Playing; the break skips that check in the frame that empties the tray, where GotoSuc is
    // already expected.
    for (int i = 0; i < 120 && !model->getCollectCards().empty(); ++i) {
        director()->stepFrames(1);
        if (model->getCollectCards().empty()) break;
        EXPECT_EQ(state(), game::Playing);
    }
    EXPECT_TRUE(model->getCollectCards().empty());
    EXPECT_EQ(state(), game::GotoSuc);
}

// Gives the tray a layout of its own that includes a Warning node, written to a temporary root and
// searched first.
class WarningTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        extra.write("prefabs/CollectNode.json", R"({"root": {"kind": "Node", "name": "CollectNode", "children": [
            {"kind": "Node", "name": "CollectPanel", "children": [
              {"kind": "LoadingBar", "name": "ComboBar"},
              {"kind": "Button", "name": "Add"},
              {"kind": "Node", "name": "ComboEft", "children": [{"kind": "TextBMFont", "name": "Num", "text": "0"}]},
              {"kind": "Node", "name": "Warning"}]}]}})");
        engine::FileUtils::getInstance()->addSearchPath(extra.root() + "/", true);
        // Layout documents are kept by name, a missing one too.
        engine::LayoutDocument::clearCache();
    }
    void TearDown() override {
        MatchTest::TearDown();
        // The cache outlives the fixture. Without this, a later test asking for the same layout
        // name would get the temporary one.
        engine::LayoutDocument::clearCache();
    }
    TempAssetRoot extra;
};

TEST_F(WarningTest, WarningSoundsOnceAsTheTrayNearsFullAndTheSignFollowsTheFreeSlots) {
    // TempAssetRoot made itself the root; the game's data goes behind it.
    engine::FileUtils::getInstance()->addSearchPath(TT_SOURCE_DIR "/data/", false);
    // Loading goes in steps: onLoad() is called until isComplete() says so. The search path above
    // must be in place first, since the data is read from there.
    LocalData::getInstance()->onClear(false);
    while (!LocalData::getInstance()->isComplete()) LocalData::getInstance()->onLoad();
    Mgr_Sound::getInstance()->init();
    playFaces(4);
    ASSERT_NE(model->getWarning(), nullptr);
    EXPECT_FALSE(model->getWarning()->isVisible());
    ASSERT_NE(model->getComboEft(), nullptr);

    clearSounds();
    // Five tiles as 2 + 2 + 1 hold no match and raise no sign. The sixth completes a third pair
    // and raises it with one sound; the seventh must not sound it again.
    for (std::size_t i : {0, 0, 1, 1, 2}) tapFace(i);
    director()->stepSeconds(0.5f);
    EXPECT_FALSE(model->getWarning()->isVisible());
    EXPECT_EQ(soundsPlayed(Sound::Warning), 0);
    tapFace(2);
    director()->stepSeconds(0.5f);
    EXPECT_TRUE(model->getWarning()->isVisible());
    EXPECT_EQ(soundsPlayed(Sound::Warning), 1);
    tapFace(3);
    director()->stepSeconds(0.5f);
    EXPECT_EQ(soundsPlayed(Sound::Warning), 1);

    // A match frees slots: the sign goes, the combo shows.
    model->resetData();
    EXPECT_FALSE(model->getWarning()->isVisible());
    playFaces(4);
    // The sixth tap completes a set of face 0, so three tiles remain (1, 1 and 2) and the sign has
    // no reason to stay.
    for (std::size_t i : {0, 0, 1, 1, 2, 0}) tapFace(i);
    director()->stepSeconds(0.8f);
    EXPECT_FALSE(model->getWarning()->isVisible());
    EXPECT_TRUE(model->getComboEft()->isVisible());
}

} // namespace

namespace {

// Adds the skeleton data for the effect a matched tile plays, and counts effects as armature
// displays in the node tree.
class DieEffectTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        ASSERT_NE(engine::skeletal::ArmatureFactory::getInstance()->loadDragonBonesData("dragonbones/StarBomb_ske.json"),
                  nullptr);
    }
    void TearDown() override {
        MatchTest::TearDown();
        // The factory is a shared instance, so the data loaded in SetUp() would otherwise stay for
        // the tests that follow.
        engine::skeletal::ArmatureFactory::getInstance()->clear();
    }
    std::size_t effectsInTray() const {
        std::size_t n = 0;
        for (engine::Node* child : model->getCollectPanel()->getChildren())
            if (dynamic_cast<engine::skeletal::ArmatureDisplay*>(child)) ++n;
        return n;
    }
    // Counts the node itself and everything below it, so an effect moved elsewhere under the model
    // is found too.
    static std::size_t effectsUnder(engine::Node* node) {
        std::size_t n = dynamic_cast<engine::skeletal::ArmatureDisplay*>(node) ? 1 : 0;
        for (engine::Node* child : node->getChildren()) n += effectsUnder(child);
        return n;
    }
};

TEST_F(DieEffectTest, EachTileOfAMatchPlaysItsEffectInTheTrayUntilItCompletes) {
    playFaces(2);
    tapSet(0);
    // Long enough for the 0.2 s flight and the match, and short enough that all three effects are
    // still playing.
    director()->stepSeconds(0.25f);
    EXPECT_EQ(model->getDieEffectCount(), 3u);
    EXPECT_EQ(effectsInTray(), 3u);
    // "die" lasts 14 frames at 24 a second, played at 0.8.
    director()->stepSeconds(0.8f);
    // 14 / 24 is about 0.58 s, and at speed 0.8 that becomes about 0.73 s, so 0.8 s outlasts the
    // clip.
    EXPECT_EQ(model->getDieEffectCount(), 0u);
    EXPECT_EQ(effectsInTray(), 0u);
}

TEST_F(DieEffectTest, ResetRemovesTheEffectsStillPlaying) {
    playFaces(2);
    tapSet(0);
    director()->stepSeconds(0.25f);
    ASSERT_EQ(model->getDieEffectCount(), 3u);
    // Read before the reset, which slides the board out; later it would not be the resting place.
    const engine::Vec2 home = model->getBgNode()->getPosition();
    model->onReset();
    // No time is stepped between the reset and these checks, so the effects have to go within the
    // call itself.
    EXPECT_EQ(model->getDieEffectCount(), 0u);
    EXPECT_EQ(effectsInTray(), 0u);
    // Long past the effects' own end: none comes back, the tray stays empty and
    // the board, slid out, is back in its place for the next level.
    director()->stepSeconds(1.0f);
    EXPECT_EQ(model->getDieEffectCount(), 0u);
    EXPECT_EQ(effectsUnder(model), 0u);
    EXPECT_TRUE(model->getCollectCards().empty());
    EXPECT_EQ(model->getBgNode()->getPosition(), home);
}

TEST_F(MatchTest, ResetWhileAScoreRisesReturnsTheLabelToItsPool) {
    playFaces(1);
    tapSet(0);
    director()->stepSeconds(0.4f);  // the match has scored; its label is still rising
    ASSERT_EQ(scoreLabels().size(), 1u);
    model->resetData();
    EXPECT_TRUE(scoreLabels().empty());
    // An empty label list only shows that the label left the model. The pool count shows that it
    // was handed back for reuse.
    EXPECT_EQ(Root_Object::pooledCount(Root_Object::typeKeyOf<ScoreEffect>()), 1u);
}

TEST_F(MatchTest, ComboDisplayRunsOneClipAtATime) {
    playFaces(2);
    ASSERT_NE(model->getComboEft(), nullptr);
    // Both sets land and leave in one frame.
    tapSet(0);
    tapSet(1);
    // Stops in the frame where the combo reaches 2, before a first clip could end by itself and
    // hide an overlap.
    for (int i = 0; i < 60 && model->getCombo() < 2; ++i) director()->stepFrames(1);
    ASSERT_EQ(model->getCombo(), 2);
    // Two matches in quick succession leave one running action: the second clip replaces the first
    // instead of running beside it.
    EXPECT_EQ(model->getComboEft()->getNumberOfRunningActions(), 1u);
}

} // namespace

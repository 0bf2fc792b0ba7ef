// Matching in the tray, the combo on the clock, the score, the warning sign
// and the end of play.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/BoardTestKit.h"
#include "game/ScoreEffect.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/io/FileUtils.h"
#include "platform/layout/LayoutDocument.h"

namespace {

using boardkit::levelDoc;
using boardkit::row;

class MatchTest : public BoardTest {
protected:
    void playFaces(int n) {
        play(levelDoc(n, 3 * n, {row(3 * n)}));
        faces = facesOnBoard();
        ASSERT_EQ(faces.size(), static_cast<std::size_t>(n));
    }
    void tapFace(std::size_t i) {
        Card* tile = freeTileOf(faces[i]);
        ASSERT_NE(tile, nullptr);
        tap(tile);
    }
    void tapSet(std::size_t i) {
        for (int k = 0; k < 3; ++k) tapFace(i);
    }
    std::vector<ZType> faces;
};

TEST_F(MatchTest, ThirdEqualTileLandsBesideThePairAndTheThreeLeave) {
    playFaces(2);
    tapFace(0);
    tapFace(0);
    tapFace(1);
    director()->stepSeconds(0.5f);
    Card* b = model->getCollectCards()[2];
    EXPECT_EQ(b->getState(), Root_Node::Take);
    clearSounds();
    tapFace(0);
    director()->stepFrames(1);
    EXPECT_EQ(b->getPlaceIndex(), 3);
    director()->stepSeconds(0.25f);
    EXPECT_EQ(soundsPlayed(Sound::Collect), 1);
    EXPECT_EQ(model->getCombo(), 1);
    director()->stepSeconds(0.5f);
    ASSERT_EQ(model->getCollectCards().size(), 1u);
    EXPECT_EQ(model->getCollectCards()[0], b);
    EXPECT_EQ(b->getPlaceIndex(), 0);
    EXPECT_NEAR(b->getPositionX(), Model::countPlacePos(0).x, 0.01);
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
    EXPECT_EQ(game()->getTotalScore() - before, 60);

    director()->stepSeconds(5.5f);  // 6 s after the second
    EXPECT_EQ(model->getCombo(), 0);
    tapSet(2);
    director()->stepSeconds(0.5f);
    EXPECT_EQ(model->getCombo(), 1);
    EXPECT_EQ(game()->getTotalScore() - before, 80);
}

TEST_F(MatchTest, ComboStopsAtFiveWithRibbonsOnlyOnTheWayFromFourToFive) {
    playFaces(6);
    const std::vector<int> combos = {1, 2, 3, 4, 5, 5};
    const int start = game()->getTotalScore();
    int score = start;
    for (std::size_t i = 0; i < combos.size(); ++i) {
        clearSounds();
        tapSet(i);
        director()->stepSeconds(0.5f);
        EXPECT_EQ(model->getCombo(), combos[i]);
        EXPECT_EQ(game()->getTotalScore() - score, 20 * combos[i]);
        score = game()->getTotalScore();
        EXPECT_EQ(soundsPlayed(Sound::ComboBase + combos[i]), 1) << i;
        EXPECT_EQ(soundsPlayed(Sound::Ribbon), i == 4 ? 1 : 0) << i;
    }
}

TEST_F(MatchTest, EndOfPlayTable) {
    struct Case {
        const char* name;
        int faceCount;
        std::vector<std::size_t> taps;
        int places;
        float wait;
        int state;
    };
    const std::vector<Case> cases = {
        {"full and resting", 4, {0, 0, 1, 1, 2, 2, 3}, 7, 0.5f, game::GotoRevive},
        {"full, one still landing", 4, {0, 0, 1, 1, 2, 2, 3}, 7, 0.1f, game::Playing},
        {"seven resting in a tray of eight", 4, {0, 0, 1, 1, 2, 2, 3}, 8, 0.5f, game::Playing},
        {"tray empty, board not", 2, {0, 0, 0}, 7, 0.8f, game::Playing},
        {"board and tray empty", 1, {0, 0, 0}, 7, 0.8f, game::GotoSuc},
    };
    for (const Case& c : cases) {
        model->resetData();
        playFaces(c.faceCount);
        model->setPlaceCount(c.places);
        for (std::size_t i : c.taps) tapFace(i);
        director()->stepSeconds(c.wait);
        EXPECT_EQ(state(), c.state) << c.name;
    }
}

TEST_F(MatchTest, WinComesInTheFrameTheLastThreeLeaveTheTray) {
    playFaces(1);
    tapSet(0);
    for (int i = 0; i < 120 && !model->getCollectCards().empty(); ++i) {
        director()->stepFrames(1);
        if (model->getCollectCards().empty()) break;
        EXPECT_EQ(state(), game::Playing);
    }
    EXPECT_TRUE(model->getCollectCards().empty());
    EXPECT_EQ(state(), game::GotoSuc);
}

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
        engine::LayoutDocument::clearCache();
    }
    TempAssetRoot extra;
};

TEST_F(WarningTest, WarningSoundsOnceAsTheTrayNearsFullAndTheSignFollowsTheFreeSlots) {
    // TempAssetRoot made itself the root; the game's data goes behind it.
    engine::FileUtils::getInstance()->addSearchPath(TT_SOURCE_DIR "/data/", false);
    LocalData::getInstance()->onClear(false);
    while (!LocalData::getInstance()->isComplete()) LocalData::getInstance()->onLoad();
    Mgr_Sound::getInstance()->init();
    playFaces(4);
    ASSERT_NE(model->getWarning(), nullptr);
    EXPECT_FALSE(model->getWarning()->isVisible());
    ASSERT_NE(model->getComboEft(), nullptr);

    clearSounds();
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
    for (std::size_t i : {0, 0, 1, 1, 2, 0}) tapFace(i);
    director()->stepSeconds(0.8f);
    EXPECT_FALSE(model->getWarning()->isVisible());
    EXPECT_TRUE(model->getComboEft()->isVisible());
}

} // namespace

namespace {

class DieEffectTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        ASSERT_NE(engine::skeletal::ArmatureFactory::getInstance()->loadDragonBonesData("dragonbones/StarBomb_ske.json"),
                  nullptr);
    }
    void TearDown() override {
        MatchTest::TearDown();
        engine::skeletal::ArmatureFactory::getInstance()->clear();
    }
    std::size_t effectsInTray() const {
        std::size_t n = 0;
        for (engine::Node* child : model->getCollectPanel()->getChildren())
            if (dynamic_cast<engine::skeletal::ArmatureDisplay*>(child)) ++n;
        return n;
    }
};

TEST_F(DieEffectTest, EachTileOfAMatchPlaysItsEffectInTheTrayUntilItCompletes) {
    playFaces(2);
    tapSet(0);
    director()->stepSeconds(0.25f);
    EXPECT_EQ(model->getDieEffectCount(), 3u);
    EXPECT_EQ(effectsInTray(), 3u);
    // "die" lasts 14 frames at 24 a second, played at 0.8.
    director()->stepSeconds(0.8f);
    EXPECT_EQ(model->getDieEffectCount(), 0u);
    EXPECT_EQ(effectsInTray(), 0u);
}

TEST_F(DieEffectTest, ResetRemovesTheEffectsStillPlaying) {
    playFaces(2);
    tapSet(0);
    director()->stepSeconds(0.25f);
    ASSERT_EQ(model->getDieEffectCount(), 3u);
    model->onReset();
    EXPECT_EQ(model->getDieEffectCount(), 0u);
    EXPECT_EQ(effectsInTray(), 0u);
    director()->stepSeconds(1.0f);
}

TEST_F(MatchTest, ResetWhileAScoreRisesReturnsTheLabelToItsPool) {
    playFaces(1);
    tapSet(0);
    director()->stepSeconds(0.4f);  // the match has scored; its label is still rising
    auto rising = [this] {
        int n = 0;
        for (engine::Node* child : model->getChildren()) n += dynamic_cast<ScoreEffect*>(child) != nullptr;
        return n;
    };
    ASSERT_EQ(rising(), 1);
    model->resetData();
    EXPECT_EQ(rising(), 0);
    EXPECT_EQ(Root_Object::pooledCount(Root_Object::typeKeyOf<ScoreEffect>()), 1u);
}

} // namespace

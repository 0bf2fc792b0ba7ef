// The hint on boards whose faces the test lays out: the search cascade for
// the Hint booster and the idle hint, the 5 s idle timer, the kept set, the
// refusals that leave the booster unspent, and the shuffle.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/BoardTestKit.h"
#include "storage/Item.h"

namespace {

using boardkit::At;
using boardkit::levelDoc;
using boardkit::row;

// A tile of a laid-out board: its anchor cell and its face letter, A the
// lowest face.
struct Spot {
    At at;
    char face;
};

// One layer of letters along boardkit::row's cells.
std::vector<Spot> rowOf(const std::string& letters, int y = 0) {
    std::vector<Spot> out;
    const std::vector<At> cells = row(static_cast<int>(letters.size()), y);
    for (std::size_t i = 0; i < letters.size(); ++i) out.push_back({cells[i], letters[i]});
    return out;
}

class HintTest : public BoardTest {
protected:
    // Deals the layers as a level document, then gives each tile the face
    // of its letter before the board wakes its layers (the deal's faces are
    // random; the faces are what the search reads).
    void playFaces(const std::vector<std::vector<Spot>>& layers) {
        std::vector<std::vector<At>> cells;
        std::string letters;
        for (const auto& layer : layers) {
            cells.emplace_back();
            for (const Spot& s : layer) {
                cells.back().push_back(s.at);
                if (letters.find(s.face) == std::string::npos) letters += s.face;
            }
        }
        int tiles = 0;
        for (const auto& layer : cells) tiles += static_cast<int>(layer.size());
        start(levelDoc(static_cast<int>(letters.size()), tiles, cells));
        for (int i = 0; i < 600 && (state() == game::InitData || state() == game::InitCards); ++i) director()->stepFrames(1);
        faces = model->getFaces();
        std::sort(faces.begin(), faces.end());
        ASSERT_GE(faces.size(), letters.size());
        for (std::size_t z = 0; z < layers.size(); ++z)
            for (const Spot& s : layers[z]) {
                Card* tile = tileAt(s.at.x, s.at.y, static_cast<int>(z) + 1);
                ASSERT_NE(tile, nullptr);
                tile->setCardType(letter(s.face));
            }
        ASSERT_TRUE(stepUntilPlaying()) << "state " << state();
    }
    ZType letter(char c) const { return faces[static_cast<std::size_t>(c - 'A')]; }
    char letterOf(const Card* t) const {
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (t->getCardType() == faces[i]) return static_cast<char>('A' + i);
        return '?';
    }
    std::string lettersOf(const std::vector<Card*>& tiles) const {
        std::string out;
        for (const Card* t : tiles) out += letterOf(t);
        return out;
    }
    std::string trayLetters() const { return lettersOf(model->getCollectCards()); }
    // Takes uncovered tiles by letter, one every 0.8 s, so each comes to rest.
    void take(const std::string& letters) {
        for (char c : letters) {
            Card* tile = freeTileOf(letter(c));
            ASSERT_NE(tile, nullptr) << c;
            tap(tile);
            director()->stepSeconds(0.8f);
        }
    }
    bool useHint() { return game()->useItem(static_cast<int>(ItemID::Hint)); }
    bool onBoard(const Card* tile) const {
        auto it = model->getCardMap().find(tile->getGrid3D());
        return it != model->getCardMap().end() && it->second == tile;
    }
    // Steps until the idle hint has run (it resets the timer), at most 6 s.
    void waitIdleHint() {
        for (int i = 0; i < 360; ++i) {
            const float before = model->getTipTimer();
            director()->stepFrames(1);
            if (model->getTipTimer() < before) {
                // The search runs on over the next frames.
                director()->stepFrames(3);
                return;
            }
        }
        ADD_FAILURE() << "no idle hint";
    }

    std::vector<ZType> faces;
};

// Every third of a tray pair lies under a D: nothing uncovered completes a run.
const std::vector<std::vector<Spot>> kCoveredThirds = {
    rowOf("AABBCCabc"),
    {{{-4, -2}, 'D'}, {{-2, -2}, 'D'}, {{0, -2}, 'D'}},
};

std::vector<std::vector<Spot>> covered() {
    // Lower case marks a covered third; its face is the upper-case letter.
    std::vector<std::vector<Spot>> out = kCoveredThirds;
    for (Spot& s : out[0]) s.face = static_cast<char>(std::toupper(static_cast<unsigned char>(s.face)));
    return out;
}

struct CascadeCase {
    const char* name;
    std::vector<std::vector<Spot>> board;
    std::string taken;
    // The idle hint's kept set as letters, sorted; "" when it finds none.
    std::string idleSet;
    // The tray once the booster's collection is over.
    std::string trayAfter;
};

TEST_F(HintTest, CascadeFindsTheSetForIdleAndBooster) {
    const std::vector<CascadeCase> cases = {
        {"pair with one free slot, uncovered third", {rowOf("AAABBBCCCDDD")}, "AABBCC", "CCC", "AABB"},
        {"only covered thirds", covered(), "BBCCAA", "", "BBCC"},
        {"runs from the right; runs needing two skipped on one slot", {rowOf("AAABBBCCCDDD")}, "AABBCD", "BBB", "AACD"},
        {"the right-most run first when it fits", {rowOf("AAABBB")}, "AAB", "BBB", "AA"},
        {"three on the board: the lowest face", {rowOf("CCCBBBAAA")}, "", "AAA", ""},
        {"six singles on one slot: nothing", {rowOf("AABBCCDDEEFF")}, "ABCDEF", "", "ABCDEF"},
    };
    for (bool idle : {true, false}) {
        for (const CascadeCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (idle ? " (idle)" : " (booster)"));
            model->resetData();
            engine::RandomHelper::seed(7);
            playFaces(c.board);
            take(c.taken);
            ASSERT_EQ(trayLetters().size(), c.taken.size());
            if (idle) {
                waitIdleHint();
                std::string kept = lettersOf(model->getTipCards());
                std::sort(kept.begin(), kept.end());
                EXPECT_EQ(kept, c.idleSet);
                EXPECT_EQ(state(), game::Playing);
                EXPECT_EQ(trayLetters(), c.taken) << "the idle hint only points";
                EXPECT_TRUE(model->getHintCards().empty());
            } else {
                const int hints = game()->getGameInfo().hintAmount;
                ASSERT_TRUE(useHint());
                EXPECT_EQ(game()->getGameInfo().hintAmount, hints + 1) << "spent, found or not";
                director()->stepSeconds(2.0f);
                EXPECT_EQ(state(), game::Playing);
                EXPECT_EQ(trayLetters(), c.trayAfter);
                EXPECT_TRUE(model->getHintCards().empty());
            }
        }
    }
}

// The booster takes the covered third in state 35, one state a frame.
TEST_F(HintTest, BoosterCollectsACoveredThirdThroughTheStates) {
    playFaces(covered());
    take("BBCCAA");
    Card* third = tileAt(-4, -2, 1);
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(third->isInactive());
    std::vector<int> states;
    ASSERT_TRUE(useHint());
    states.push_back(state());
    for (int i = 0; i < 2; ++i) {
        director()->stepFrames(1);
        states.push_back(state());
    }
    EXPECT_EQ(states, (std::vector<int>{game::HintActive, game::HintInactiveCollect, game::HintCollect}));
    director()->stepSeconds(0.15f);
    EXPECT_FALSE(onBoard(third));
}

// --- the idle hint

TEST_F(HintTest, IdleHintComesAfterFiveSecondsWithoutATileLeaving) {
    // Two C's lie across the A's, leaving the left cells of the first A in
    // sight; the D's go first, as a match.
    playFaces({rowOf("AAABBBDDD"), {{{-3, 0}, 'C'}, {{-1, 0}, 'C'}, {{5, 4}, 'C'}}});
    director()->stepSeconds(3.0f);
    EXPECT_TRUE(model->getTipCards().empty());
    take("DDD");
    director()->stepSeconds(3.0f);
    // A tap on a covered tile takes nothing and restarts nothing.
    Card* coveredA = tileAt(-4, 0, 1);
    ASSERT_TRUE(coveredA->isInactive());
    tap(coveredA);
    director()->stepFrames(1);
    ASSERT_TRUE(model->getCollectCards().empty());
    director()->stepSeconds(1.0f);
    EXPECT_TRUE(model->getTipCards().empty()) << "4.8 s after the last take";
    director()->stepSeconds(0.3f);
    ASSERT_EQ(model->getTipCards().size(), 3u) << "5 s after the last take";
    const std::vector<Card*> kept = model->getTipCards();
    EXPECT_EQ(lettersOf(kept), "BBB") << "B before C";
    EXPECT_NE(kept[0]->getActionByTag(Card::kTagPress), nullptr) << "the set pulses";

    // The next idle hint pulses the same set again.
    director()->stepSeconds(1.0f);
    EXPECT_EQ(kept[0]->getActionByTag(Card::kTagPress), nullptr);
    waitIdleHint();
    EXPECT_EQ(model->getTipCards(), kept);
    EXPECT_NE(kept[0]->getActionByTag(Card::kTagPress), nullptr);

    // A tile of another face leaving keeps it; one of its face clears it.
    tap(tileAt(5, 4, 2));
    director()->stepSeconds(0.8f);
    EXPECT_EQ(model->getTipCards(), kept);
    EXPECT_LT(model->getTipTimer(), 1.0f);
    take("B");
    EXPECT_TRUE(model->getTipCards().empty());
}

// --- refusals and the kept set

TEST_F(HintTest, RefusedHintLeavesTheBoosterUnspent) {
    playFaces({rowOf("AAABBBCCC")});
    const int hints = game()->getGameInfo().hintAmount;
    const int refreshes = game()->getGameInfo().refreshAmount;
    // A tile still flying to the tray.
    tap(freeTileOf(letter('A')));
    director()->stepFrames(2);
    EXPECT_FALSE(useHint());
    EXPECT_EQ(game()->getGameInfo().hintAmount, hints);
    director()->stepSeconds(0.8f);
    // While the booster is collecting, another hint and a shuffle are refused.
    ASSERT_TRUE(useHint());
    director()->stepFrames(1);
    ASSERT_EQ(state(), game::HintCollect);
    ASSERT_FALSE(model->getHintCards().empty());
    const auto before = model->getCardMap();
    EXPECT_FALSE(model->doHint(false));
    EXPECT_FALSE(model->doRefresh());
    EXPECT_EQ(state(), game::HintCollect);
    EXPECT_EQ(model->getCardMap(), before);
    EXPECT_EQ(game()->getGameInfo().hintAmount, hints + 1);
    EXPECT_EQ(game()->getGameInfo().refreshAmount, refreshes);
}

// A kept set whose board tiles no longer fit the free slots must not be
// collected: the booster would fill the tray without a match.
TEST_F(HintTest, KeptSetThatNoLongerFitsIsDroppedForANewSearch) {
    playFaces({rowOf("AAABBBCCCDDD")});
    waitIdleHint();
    ASSERT_EQ(lettersOf(model->getTipCards()), "AAA");
    take("BBCCD");
    ASSERT_EQ(lettersOf(model->getTipCards()), "AAA") << "other faces keep the set";
    ASSERT_EQ(model->remaindPlace(), 2);
    ASSERT_TRUE(useHint());
    director()->stepSeconds(2.0f);
    EXPECT_EQ(state(), game::Playing) << "not lost by the booster";
    EXPECT_EQ(trayLetters(), "BBCC");
    EXPECT_TRUE(model->getTipCards().empty());
}

// A kept set that still fits is collected without a search: its tray tiles
// stay, its board tiles come.
TEST_F(HintTest, KeptSetThatFitsIsCollected) {
    playFaces({rowOf("AAABBBCCC")});
    take("BB");
    waitIdleHint();
    ASSERT_EQ(lettersOf(model->getTipCards()), "BBB");
    ASSERT_TRUE(useHint());
    EXPECT_EQ(state(), game::HintCollect) << "no search states";
    EXPECT_TRUE(model->getTipCards().empty());
    director()->stepSeconds(1.5f);
    EXPECT_EQ(trayLetters(), "");
    EXPECT_EQ(state(), game::Playing);
}

// --- the shuffle

TEST_F(HintTest, ShuffleKeepsCellsFacesAndTrayAndRunsItsStates) {
    // Two layers; eleven tiles on the board once the E is taken.
    playFaces({rowOf("AAABBBCCC"), {{{2, -2}, 'D'}, {{4, -2}, 'D'}, {{6, -2}, 'E'}}});
    tap(tileAt(6, -2, 2));
    director()->stepSeconds(0.8f);
    waitIdleHint();
    ASSERT_EQ(lettersOf(model->getTipCards()), "AAA");
    const std::vector<Card*> tray = model->getCollectCards();
    ASSERT_EQ(trayLetters(), "E");
    const float bgX = model->getBgNode()->getPositionX();
    std::set<ZGrid3D> cells;
    std::multiset<ZType> facesBefore;
    for (const auto& [cell, tile] : model->getCardMap()) {
        cells.insert(cell);
        facesBefore.insert(tile->getCardType());
    }
    ASSERT_EQ(cells.size(), 11u);

    const int refreshes = game()->getGameInfo().refreshAmount;
    ASSERT_TRUE(game()->useItem(static_cast<int>(ItemID::Refresh)));
    EXPECT_EQ(game()->getGameInfo().refreshAmount, refreshes + 1);
    EXPECT_TRUE(model->getTipCards().empty());
    // The states on the clock, and the pairs exchanged per frame.
    std::vector<std::pair<int, float>> timeline{{state(), 0.0f}};
    std::vector<std::size_t> leftPerSwapFrame;
    float t = 0;
    for (int i = 0; i < 240 && state() != game::Playing; ++i) {
        director()->stepFrames(1);
        t += 1.0f / 60;
        if (state() == game::RefreshSwap) leftPerSwapFrame.push_back(model->getRefreshCards().size());
        if (state() != timeline.back().first) timeline.push_back({state(), t});
    }
    std::vector<int> states;
    for (const auto& [s, at] : timeline) states.push_back(s);
    ASSERT_EQ(states, (std::vector<int>{game::RefreshOut, game::RefreshSwap, game::RefreshCorrect, game::RefreshActive,
                                        game::Playing}));
    EXPECT_NEAR(timeline[1].second, 0.5f, 0.04f) << "the slide";
    // One tick for layer 0, one per layer, one to finish.
    EXPECT_NEAR(timeline[3].second - timeline[2].second, 0.1f * (model->getLayers() + 2), 0.12f);
    // Three frames for two layers in RefreshActive.
    EXPECT_NEAR(timeline[4].second - timeline[3].second, 3.0f / 60, 0.02f);
    // 11 tiles: five pairs a frame, then the last alone, then the state
    // ends (the frame the slide ends may or may not exchange already).
    if (!leftPerSwapFrame.empty() && leftPerSwapFrame.front() == 11) leftPerSwapFrame.erase(leftPerSwapFrame.begin());
    EXPECT_EQ(leftPerSwapFrame, (std::vector<std::size_t>{1, 0}));

    director()->stepSeconds(0.5f);
    std::set<ZGrid3D> cellsAfter;
    std::multiset<ZType> facesAfter;
    for (const auto& [cell, tile] : model->getCardMap()) {
        cellsAfter.insert(cell);
        facesAfter.insert(tile->getCardType());
        EXPECT_EQ(tile->getGrid3D(), cell);
        // Filed in its layer, and in the face map that its cover says.
        EXPECT_EQ(model->getLayerMap().at(cell.z).at(cell), tile);
        const bool coveredNow = model->isBeCovered(tile);
        EXPECT_EQ(tile->isInactive(), coveredNow);
        const auto& faceMap = coveredNow ? model->getInactiveTypeMap() : model->getActiveTypeMap();
        const auto& otherMap = coveredNow ? model->getActiveTypeMap() : model->getInactiveTypeMap();
        EXPECT_EQ(faceMap.at(tile->getCardType()).count(cell), 1u);
        auto other = otherMap.find(tile->getCardType());
        EXPECT_TRUE(other == otherMap.end() || other->second.count(cell) == 0);
        EXPECT_EQ(tile->getParent(), model->getLayerParent(cell.z));
        EXPECT_NEAR(tile->getPositionX(), Mgr_Game::grid3dToVec2(cell).x, 0.01);
    }
    EXPECT_EQ(cellsAfter, cells);
    EXPECT_EQ(facesAfter, facesBefore);
    EXPECT_EQ(model->getCollectCards(), tray);
    EXPECT_EQ(model->remaindCard(), 11);
    std::size_t filed = 0;
    for (const auto* m : {&model->getActiveTypeMap(), &model->getInactiveTypeMap()})
        for (const auto& [face, byCell] : *m) filed += byCell.size();
    EXPECT_EQ(filed, 11u);
    for (const auto& [z, layer] : model->getLayerMap())
        EXPECT_NEAR(model->getLayerParent(z)->getPositionX(), 0, 0.01) << "layer " << z << " back in place";
    EXPECT_NEAR(model->getBgNode()->getPositionX(), bgX, 0.01);
}

} // namespace

// The runner's autoplayer on a board of the test's own: its choice of tile,
// taps that land through the dispatcher on uncovered tiles only, the win of
// small levels and the same play from the same seed.
#include <algorithm>
#include <string>
#include <vector>

#include "desktop/AutoPlayer.h"
#include "desktop/LevelRun.h"
#include "platform/io/FileUtils.h"
#include "storage/ItemID.h"
#include "tests/support/BoardTestKit.h"

namespace {

using boardkit::At;
using boardkit::levelDoc;
using boardkit::row;

class AutoPlayerTest : public BoardTest {
protected:
    bool inTray(const Card* tile) const {
        const auto& tray = model->getCollectCards();
        return std::find(tray.begin(), tray.end(), tile) != tray.end();
    }

    // Plays until the level is over or `frames` have run; every tap is
    // checked: the chosen tile was uncovered, and the finger took it.
    // Returns the cells tapped, in order.
    std::vector<ZGrid3D> autoplay(int frames = 60 * 120) {
        AutoPlayer player(3);
        std::vector<ZGrid3D> tapped;
        for (int i = 0; i < frames && std::string(LevelRun::resultOf(state())) == "playing"; ++i) {
            Card* pick = AutoPlayer::choose(*model);
            const bool uncovered = pick && pick->isActive() && !model->isBeCovered(pick);
            const ZGrid3D cell = pick ? pick->getGrid3D() : ZGrid3D::INVALID;
            if (player.onFrame(model, game()->isPlaying(), input())) {
                EXPECT_TRUE(uncovered) << "tap " << tapped.size();
                EXPECT_TRUE(inTray(pick)) << "tap " << tapped.size() << " took nothing";
                tapped.push_back(cell);
            }
            director()->stepFrames(1);
        }
        return tapped;
    }
};

// Faces A (six tiles), B and C (three each), all uncovered: the tray's pairs
// come first, then its singles, then the face with most tiles on the board.
TEST_F(AutoPlayerTest, TakesTheTraysPairThenItsSingleThenTheMostCommonFace) {
    play(levelDoc(3, 12, {row(12)}));
    std::vector<ZType> byCount = facesOnBoard();
    auto faces = tilesByFace();
    std::sort(byCount.begin(), byCount.end(),
              [&](const ZType& a, const ZType& b) { return faces[a].size() > faces[b].size(); });
    ASSERT_EQ(faces[byCount[0]].size(), 6u);
    const ZType a = byCount[0], b = byCount[1], c = byCount[2];
    auto chosenFace = [&] {
        Card* t = AutoPlayer::choose(*model);
        return t ? t->getCardType() : ZType::NONE;
    };

    EXPECT_EQ(chosenFace(), a) << "empty tray: the most common face";
    tap(freeTileOf(b));
    director()->stepSeconds(0.8f);
    EXPECT_EQ(chosenFace(), b) << "one B in the tray";
    tap(freeTileOf(c));
    tap(freeTileOf(c));
    director()->stepSeconds(0.8f);
    EXPECT_EQ(chosenFace(), c) << "two Cs beat one B";
    tap(AutoPlayer::choose(*model));
    director()->stepSeconds(0.8f);
    ASSERT_EQ(model->getCollectCards().size(), 1u) << "the Cs matched";
    EXPECT_EQ(chosenFace(), b) << "the single B again, not the matched Cs nor the common A";
}

// A full tray takes nothing more; an empty board offers nothing.
TEST_F(AutoPlayerTest, ChoosesNothingWithoutRoomOrTiles) {
    play(levelDoc(7, 21, {row(12), row(9, -4)}));
    auto faces = tilesByFace();
    for (const auto& [face, tiles] : faces) {
        tap(freeTileOf(face));
        if (model->remaindPlace() == 0) break;
    }
    director()->stepSeconds(0.8f);
    ASSERT_EQ(model->remaindPlace(), 0);
    EXPECT_EQ(AutoPlayer::choose(*model), nullptr);

    model->resetData();
    EXPECT_EQ(AutoPlayer::choose(*model), nullptr);
    AutoPlayer player;
    EXPECT_FALSE(player.onFrame(model, true, input()));
    EXPECT_FALSE(player.onFrame(nullptr, true, input()));
}

// Outside play (the build, the end) the player never taps.
TEST_F(AutoPlayerTest, TapsOnlyInPlayAndAtItsPace) {
    start(levelDoc(2, 6, {row(6)}));
    AutoPlayer player(4);
    for (int i = 0; i < 600 && !game()->isPlaying(); ++i) {
        EXPECT_FALSE(player.onFrame(model, game()->isPlaying(), input()));
        director()->stepFrames(1);
    }
    ASSERT_TRUE(game()->isPlaying());
    director()->stepSeconds(0.25f);
    std::vector<int> tapFrames;
    for (int i = 0; i < 12; ++i) {
        if (player.onFrame(model, true, input())) tapFrames.push_back(i);
        director()->stepFrames(1);
    }
    EXPECT_EQ(tapFrames, (std::vector<int>{0, 4, 8}));
    EXPECT_EQ(player.getTaps(), 3);
}

// Small levels, covered tiles among them, are won with every tap on an
// uncovered tile that the finger then takes.
TEST_F(AutoPlayerTest, WinsSmallLevelsTappingOnlyUncoveredTiles) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> docs = {
        levelDoc(2, 6, {row(6)}),
        // A second layer one cell off covers the first: the top goes first.
        levelDoc(3, 9, {{{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}, {4, 2}}, {{1, 1}, {3, 1}, {5, 1}}}),
        levelDoc(4, 12, {row(4), {{-3, 1}, {1, 1}}, std::vector<At>{{-2, 2}, {0, 2}}, {{-1, 3}, {3, 3}, {-1, -3}, {3, -3}}}),
        files->getStringFromFile("levels/level_1.json"),
        files->getStringFromFile("levels/level_2.json"),
        files->getStringFromFile("levels/level_3.json"),
    };
    for (std::size_t i = 0; i < docs.size(); ++i) {
        SCOPED_TRACE("document " + std::to_string(i));
        model->resetData();
        play(docs[i]);
        const std::size_t tiles = model->getCardMap().size();
        const std::vector<ZGrid3D> tapped = autoplay();
        EXPECT_STREQ(LevelRun::resultOf(state()), "win") << "state " << state();
        EXPECT_EQ(tapped.size(), tiles);
        EXPECT_TRUE(model->getCardMap().empty());
    }
}

// The same seed plays the same taps to the same end, although the faces are
// shuffled from the random device at each start.
TEST_F(AutoPlayerTest, TheSameSeedPlaysTheSameGame) {
    const std::string doc = engine::FileUtils::getInstance()->getStringFromFile("levels/level_60.json");
    ASSERT_FALSE(doc.empty());
    auto run = [&](unsigned seed) {
        model->resetData();
        engine::RandomHelper::seed(seed);
        start(doc);
        EXPECT_TRUE(stepUntilPlaying());
        std::vector<ZGrid3D> cells = autoplay();
        return std::make_pair(cells, std::string(LevelRun::resultOf(state())) + " " + std::to_string(state()));
    };
    const auto first = run(99);
    const auto second = run(99);
    EXPECT_GT(first.first.size(), 30u);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    const auto other = run(100);
    EXPECT_NE(first.first, other.first) << "another seed deals another board";
}

// The booster a stuck player reaches for, on one stack of three equal tiles
// (only the top one uncovered) and on a row where every move is sure.
TEST_F(AutoPlayerTest, BoosterOnlyWhenStuck) {
    const int undo = static_cast<int>(ItemID::Undo), refresh = static_cast<int>(ItemID::Refresh),
              hint = static_cast<int>(ItemID::Hint);
    struct Case {
        const char* name;
        bool stack;
        int places;  // tray capacity
        int taken;   // tiles taken from the stack first
        bool hint, refresh, undo;
        int expected;
    };
    const std::vector<Case> cases = {
        {"sure moves everywhere: none", false, 7, 0, true, true, true, -1},
        {"no sure move: Hint", true, 7, 0, true, true, true, hint},
        {"no Hint, room in the tray: take a tile", true, 7, 0, false, true, true, -1},
        {"no Hint, the tray about to fill: Refresh", true, 2, 0, false, true, true, refresh},
        {"the next tile fills the tray unmatched: Undo", true, 2, 1, false, false, true, undo},
        {"nothing taken yet: nothing to undo", true, 1, 0, false, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->resetData();
        if (c.stack) play(levelDoc(1, 3, {{{0, 0}}, {{0, 0}}, {{0, 0}}}));
        else play(levelDoc(3, 9, {row(9)}));
        model->setPlaceCount(c.places);
        for (int i = 0; i < c.taken; ++i) {
            tap(AutoPlayer::choose(*model));
            director()->stepSeconds(0.8f);
        }
        EXPECT_EQ(AutoPlayer::chooseBooster(*model, c.hint, c.refresh, c.undo), c.expected);
    }
}

} // namespace

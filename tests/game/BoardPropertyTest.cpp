// Random small levels played with random taps, undos, revives and resets:
// after every frame the board's maps agree with each other and no tile is lost.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/BoardTestKit.h"
#include "storage/Item.h"

namespace {

using boardkit::At;
using boardkit::levelDoc;

// Random play is checked against what must hold after each frame. A generator writes a level
// document, the test plays it and counts the dealt faces with facesHeld, then steps frame by
// frame, passing that count to checkMaps. The dealt count has to be taken before the first tap and
// again whenever a new level is played, since it is the base for finding lost tiles. Randomness
// comes from fixed seeds, so a failing run can be repeated.
class BoardPropertyTest : public BoardTest {
protected:
    // 3 to 12 tiles on up to four layers; tiles of one layer never share a
    // cell, odd layers sit one cell off so they cover the even ones.
    static std::string randomLevel(std::mt19937& rng) {
        std::uniform_int_distribution<int> layerCount(1, 4), types(1, 5), coin(0, 2);
        const int layers = layerCount(rng);
        std::vector<std::vector<At>> list(static_cast<std::size_t>(layers));
        int total = 0;
        for (int k = 0; k < layers; ++k) {
            const int shift = k % 2;
            // Tiles span two cells each way, so steps of two keep neighbours in a layer apart.
            // Each of the 25 places is filled with a chance of one in three until 12 tiles are
            // reached.
            for (int x = -4; x <= 4 && total < 12; x += 2)
                for (int y = -4; y <= 4 && total < 12; y += 2)
                    if (coin(rng) == 0) {
                        list[static_cast<std::size_t>(k)].push_back({x + shift, y + shift});
                        ++total;
                    }
        }
        // Exactly as many elements as deck entries: drop the last few.
        int keep = std::max(3, total - total % 3);
        // Too few tiles for one set: the lowest layer is replaced by three fixed ones. keep is 3
        // here, so the trimming below empties any other layer.
        if (total < 3) list[0] = {{-4, -4}, {-2, -4}, {0, -4}};
        // Trims from the top, as lower layers use up keep first. With layers of 5, 4 and 2 tiles,
        // keep starts at 9, falls to 4, then 0, and the third layer loses both its tiles.
        for (auto& layer : list) {
            while (static_cast<int>(layer.size()) > keep) layer.pop_back();
            keep -= static_cast<int>(layer.size());
        }
        // The amount is worked out again because the loop has run keep down to 0.
        return levelDoc(types(rng), std::max(3, total - total % 3), list);
    }

    // Like randomLevel, with a layer number left empty now and then: the
    // layers above it still cover the ones below.
    static std::string randomLevelWithGaps(std::mt19937& rng) {
        std::uniform_int_distribution<int> layerCount(2, 5), types(1, 5), coin(0, 2);
        const int layers = layerCount(rng);
        // The gap is at most layers - 2, so the highest layer number is never the one skipped on
        // purpose.
        const int gap = static_cast<int>(rng() % static_cast<unsigned>(layers - 1));
        std::vector<std::vector<At>> list(static_cast<std::size_t>(layers));
        int total = 0;
        for (int k = 0; k < layers; ++k) {
            if (k == gap && rng() % 2 == 0) continue;
            const int shift = k % 2;
            for (int x = -4; x <= 4; x += 2)
                for (int y = -4; y <= 4; y += 2)
                    if (total < 15 && coin(rng) == 0) {
                        list[static_cast<std::size_t>(k)].push_back({x + shift, y + shift});
                        ++total;
                    }
        }
        if (total < 3) {
            list[0] = {{-4, -4}, {-2, -4}, {0, -4}};
            total = 3;
        }
        int keep = total - total % 3;
        const int amount = keep;
        for (auto& layer : list) {
            while (static_cast<int>(layer.size()) > keep) layer.pop_back();
            keep -= static_cast<int>(layer.size());
        }
        return levelDoc(types(rng), amount, list);
    }

    // Serves both for the dealt count and for the count after each frame, so both are taken over
    // the same lists.
    std::map<ZType, int> facesHeld() const {
        std::map<ZType, int> n;
        for (const auto& [cell, tile] : model->getCardMap()) ++n[tile->getCardType()];
        for (Card* t : model->getCollectCards()) ++n[t->getCardType()];
        // On its way back from the tray a tile is in no other list.
        for (Card* t : model->getReturnCards()) ++n[t->getCardType()];
        return n;
    }

    // A failed ASSERT leaves only this function, so callers must test HasFatalFailure() themselves
    // to stop the run.
    void checkMaps(const std::map<ZType, int>& dealt, const std::string& where) {
        SCOPED_TRACE(where);
        const auto& cards = model->getCardMap();
        ASSERT_EQ(model->remaindCard(), static_cast<int>(cards.size()));
        for (const auto& [cell, tile] : cards) {
            ASSERT_EQ(tile->getGrid3D(), cell);
            const ZType& face = tile->getCardType();
            const auto& active = model->getActiveTypeMap();
            const auto& inactive = model->getInactiveTypeMap();
            const bool inActive = active.count(face) && active.at(face).count(cell) && active.at(face).at(cell) == tile;
            const bool inInactive =
                inactive.count(face) && inactive.at(face).count(cell) && inactive.at(face).at(cell) == tile;
            // Unequal flags mean the tile is filed in exactly one of the two maps, neither in both
            // nor in none.
            ASSERT_NE(inActive, inInactive);
            ASSERT_EQ(inActive, tile->isActive());
            ASSERT_EQ(model->isBeCovered(tile), tile->isInactive());
            const auto& layer = model->getLayerMap().at(cell.z);
            // This holds only because the generated tiles of a layer share no cells; where two
            // overlap, a shared cell can name only one of them.
            for (const ZGrid3D& off : tile->getGrids())
                ASSERT_EQ(layer.at(ZGrid3D(cell.x + off.x, cell.y + off.y, cell.z)), tile);
        }
        std::size_t filed = 0;
        for (const auto& [z, layer] : model->getLayerMap())
            for (const auto& [cell, tile] : layer) {
                ++filed;
                ASSERT_EQ(cards.count(tile->getGrid3D()), 1u);
            }
        // Catches cells left behind by a removed tile, which the walk over the board's tiles can't
        // see. Eight tiles must fill 32 cells; one stale cell makes it 33.
        ASSERT_EQ(filed, cards.size() * 4);
        for (const auto& [face, cells] : model->getActiveTypeMap())
            for (const auto& [cell, tile] : cells) ASSERT_EQ(cards.count(cell), 1u);
        // The tile itself is compared, not just its cell, so another tile lying at that cell is no
        // failure.
        for (Card* t : model->getCollectCards()) ASSERT_EQ(cards.count(t->getGrid3D()) && cards.at(t->getGrid3D()) == t, false);
        for (Card* t : model->getReturnCards()) {
            ASSERT_EQ(cards.count(t->getGrid3D()) && cards.at(t->getGrid3D()) == t, false);
            ASSERT_EQ(std::count(model->getCollectCards().begin(), model->getCollectCards().end(), t), 0);
        }
        for (const auto& [touch, tile] : model->getTouchMap()) ASSERT_FALSE(tile && tile->isInPool());
        ASSERT_LE(static_cast<int>(model->getCollectCards().size()), model->getPlaceCount());
        // Tiles leave only as whole sets of three.
        const std::map<ZType, int> held = facesHeld();
        for (const auto& [face, n] : dealt) {
            const int now = held.count(face) ? held.at(face) : 0;
            // Needed before the remainder test: three tiles too many would give -3, and -3 % 3 is
            // 0 as well.
            ASSERT_GE(n - now, 0);
            ASSERT_EQ((n - now) % 3, 0);
        }
        // The loop above visits dealt faces only, so a face that was never dealt has to be caught
        // here.
        for (const auto& [face, n] : held) ASSERT_TRUE(dealt.count(face));
    }
};

TEST_F(BoardPropertyTest, RandomLevelsPlayedWithRandomTapsKeepTheMapsWhole) {
    int won = 0, lost = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
        // Seeded along with the test's own generator, before the level is played, so that a seed
        // repeats the whole run.
        engine::RandomHelper::seed(seed);
        model->resetData();
        const std::string doc = randomLevel(rng);
        play(doc);
        ASSERT_EQ(state(), game::Playing) << doc;
        const std::map<ZType, int> dealt = facesHeld();
        for (const auto& [face, n] : dealt) ASSERT_EQ(n % 3, 0) << doc;
        checkMaps(dealt, doc);
        for (int frame = 0; frame < 3000 && state() == game::Playing; ++frame) {
            const auto& cards = model->getCardMap();
            // A tap comes on about one frame in four, leaving frames between for tiles to move.
            // Covered tiles are picked too. The empty test comes first, as a remainder by zero is
            // undefined.
            if (!cards.empty() && rng() % 4 == 0) {
                auto it = cards.begin();
                std::advance(it, static_cast<long>(rng() % cards.size()));
                tap(it->second, 1 + static_cast<int>(rng() % 3));
            }
            director()->stepFrames(1);
            checkMaps(dealt, doc);
            if (HasFatalFailure()) return;
        }
        // A level still being played after 3000 frames fails here too.
        ASSERT_TRUE(state() == game::GotoSuc || state() == game::GotoRevive) << doc << " ended in " << state();
        if (state() == game::GotoSuc) {
            ++won;
            EXPECT_TRUE(model->getCardMap().empty());
            EXPECT_TRUE(model->getCollectCards().empty());
        } else {
            ++lost;
            EXPECT_EQ(model->getCollectCards().size(), 7u);
        }
    }
    // Both ends are reached across the seeds.
    EXPECT_GT(won, 0);
    // Without both counts a generator giving only wins or only losses would leave one branch above
    // untested.
    EXPECT_GT(lost, 0);
}

TEST_F(BoardPropertyTest, RandomPlayWithUndosRevivesAndResetsKeepsTheMapsWhole) {
    int undone = 0, revived = 0, resets = 0, won = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        engine::RandomHelper::seed(seed);
        model->resetData();
        std::string doc = randomLevelWithGaps(rng);
        play(doc);
        std::map<ZType, int> dealt = facesHeld();
        int revives = 0;
        for (int frame = 0; frame < 2000; ++frame) {
            if (state() == game::GotoSuc) {
                ++won;
                break;
            }
            if (state() == game::GotoRevive) {
                // Three revives are allowed per level; the fourth loss ends this seed's run.
                if (revives++ == 3) break;
                game()->doRevive(true, false);
                ++revived;
            }
            const auto& cards = model->getCardMap();
            // One draw picks the action: 16 of 64 values tap, 3 undo, and one leads to a reset in
            // an eighth of its cases, about once in 512 frames. On an empty board the tap values
            // fall through to the undo branch.
            const unsigned r = rng() % 64;
            if (r < 16 && !cards.empty()) {
                auto it = cards.begin();
                std::advance(it, static_cast<long>(rng() % cards.size()));
                tap(it->second, 1 + static_cast<int>(rng() % 3));
            } else if (r < 19) {
                undone += game()->useItem(static_cast<int>(ItemID::Undo));
            } else if (r == 19 && rng() % 8 == 0) {
                // A replay or the next level: the board goes back while tiles
                // are in flight, dying or on their way back.
                ++resets;
                game()->setState(game::GotoNext);
                doc = randomLevelWithGaps(rng);
                play(doc);
                if (HasFatalFailure()) return;
                // The new level has its own faces; comparing it with the old count would report
                // lost tiles. The frame count runs on, so resets don't lengthen the run.
                dealt = facesHeld();
                revives = 0;
            }
            director()->stepFrames(1);
            checkMaps(dealt, doc);
            if (HasFatalFailure()) return;
        }
    }
    // Running out of frames is no failure in this test, so these totals prove that each kind of
    // event took place.
    EXPECT_GT(undone, 0);
    EXPECT_GT(revived, 0);
    EXPECT_GT(resets, 0);
    EXPECT_GT(won, 0);
}

} // namespace

// Random small levels played with random taps to their end: after every
// frame the board's maps agree with each other and no tile is lost.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/BoardTestKit.h"

namespace {

using boardkit::At;
using boardkit::levelDoc;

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
            for (int x = -4; x <= 4 && total < 12; x += 2)
                for (int y = -4; y <= 4 && total < 12; y += 2)
                    if (coin(rng) == 0) {
                        list[static_cast<std::size_t>(k)].push_back({x + shift, y + shift});
                        ++total;
                    }
        }
        // Exactly as many elements as deck entries: drop the last few.
        int keep = std::max(3, total - total % 3);
        if (total < 3) list[0] = {{-4, -4}, {-2, -4}, {0, -4}};
        for (auto& layer : list) {
            while (static_cast<int>(layer.size()) > keep) layer.pop_back();
            keep -= static_cast<int>(layer.size());
        }
        return levelDoc(types(rng), std::max(3, total - total % 3), list);
    }

    std::map<ZType, int> facesHeld() const {
        std::map<ZType, int> n;
        for (const auto& [cell, tile] : model->getCardMap()) ++n[tile->getCardType()];
        for (Card* t : model->getCollectCards()) ++n[t->getCardType()];
        return n;
    }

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
            ASSERT_NE(inActive, inInactive);
            ASSERT_EQ(inActive, tile->isActive());
            ASSERT_EQ(model->isBeCovered(tile), tile->isInactive());
            const auto& layer = model->getLayerMap().at(cell.z);
            for (const ZGrid3D& off : tile->getGrids())
                ASSERT_EQ(layer.at(ZGrid3D(cell.x + off.x, cell.y + off.y, cell.z)), tile);
        }
        std::size_t filed = 0;
        for (const auto& [z, layer] : model->getLayerMap())
            for (const auto& [cell, tile] : layer) {
                ++filed;
                ASSERT_EQ(cards.count(tile->getGrid3D()), 1u);
            }
        ASSERT_EQ(filed, cards.size() * 4);
        for (const auto& [face, cells] : model->getActiveTypeMap())
            for (const auto& [cell, tile] : cells) ASSERT_EQ(cards.count(cell), 1u);
        for (Card* t : model->getCollectCards()) ASSERT_EQ(cards.count(t->getGrid3D()) && cards.at(t->getGrid3D()) == t, false);
        ASSERT_LE(static_cast<int>(model->getCollectCards().size()), model->getPlaceCount());
        // Tiles leave only as whole sets of three.
        const std::map<ZType, int> held = facesHeld();
        for (const auto& [face, n] : dealt) {
            const int now = held.count(face) ? held.at(face) : 0;
            ASSERT_GE(n - now, 0);
            ASSERT_EQ((n - now) % 3, 0);
        }
        for (const auto& [face, n] : held) ASSERT_TRUE(dealt.count(face));
    }
};

TEST_F(BoardPropertyTest, RandomLevelsPlayedWithRandomTapsKeepTheMapsWhole) {
    int won = 0, lost = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        std::mt19937 rng(seed);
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
            if (!cards.empty() && rng() % 4 == 0) {
                auto it = cards.begin();
                std::advance(it, static_cast<long>(rng() % cards.size()));
                tap(it->second, 1 + static_cast<int>(rng() % 3));
            }
            director()->stepFrames(1);
            checkMaps(dealt, doc);
            if (HasFatalFailure()) return;
        }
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
    EXPECT_GT(lost, 0);
}

} // namespace

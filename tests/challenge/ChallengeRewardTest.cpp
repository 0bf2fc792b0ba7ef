// The challenge reward box: what each stage count holds and where its cells
// sit, the grant (doubled only for a watched video) and that it grants once.
#include <gtest/gtest.h>

#include <set>

#include "tests/challenge/ChallengeKit.h"

namespace {

using challengekit::ChallengeTest;

// Stocks start at zero in these tests, so what an item holds afterwards is exactly what the box
// granted.
class ChallengeReward : public ChallengeTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because zero() writes to the items of the data it prepares.
        ChallengeTest::SetUp();
        zero();
    }
    static void zero() {
        for (ItemID id : {ItemID::Gold, ItemID::Undo, ItemID::Refresh, ItemID::Hint}) data()->getItem(id)->amount = 0;
    }
    // Pushed by the map as after a won stage.
    ChallengeRewardUI* openReward(const std::string& stageData) {
        UI_Base* opener = open(uiflag::Exit);
        if (!opener) return nullptr;
        UiIntent intent;
        intent.flag = uiflag::ChallengeReward;
        intent.data = stageData;
        intent.mode = PushMode::AtOnce;
        opener->pushUI(intent, UIState::Cover);
        frames(40);
        return dynamic_cast<ChallengeRewardUI*>(manager()->getUi(uiflag::ChallengeReward));
    }
    // Cells are named by their place in getRewards(), so reward_0 belongs to the first item.
    static engine::Node* cell(ChallengeRewardUI* panel, int i) {
        return panel->getInfoPanel()->getChildByName("reward_" + std::to_string(i));
    }
    static int boosters() { return stock(ItemID::Undo) + stock(ItemID::Refresh) + stock(ItemID::Hint); }
};

TEST_F(ChallengeReward, EachStageCountHoldsItsGoldAndDistinctBoostersInACentredRow) {
    struct Case {
        const char* data;
        int gold;
        // Cells stand 130 apart around x = 333: two at 268 and 398, four from 138 to 528. A count
        // other than 2, 4 or 5 gives an empty box, and "4x" is refused as a whole, not read as 4.
        std::vector<float> xs;
    } cases[] = {{"2", 60, {268, 398}},
                 {"4", 90, {203, 333, 463}},
                 {"5", 120, {138, 268, 398, 528}},
                 {"3", 0, {}},
                 {"", 0, {}},
                 {"4x", 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("data '") + c.data + "'");
        freshScene();
        // Repeated for each case, or the gold of the one before would be added to this one's.
        zero();
        ChallengeRewardUI* panel = openReward(c.data);
        ASSERT_NE(panel, nullptr);
        const std::vector<Item>& rewards = panel->getRewards();
        ASSERT_EQ(rewards.size(), c.xs.size());
        // A set drops repeats, so comparing its size with the number of boosters shows that none
        // was drawn twice.
        std::set<std::string> drawn;
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            engine::Node* node = cell(panel, static_cast<int>(i));
            ASSERT_NE(node, nullptr) << i;
            EXPECT_FLOAT_EQ(node->getPosition().x, c.xs[i]) << i;
            EXPECT_FLOAT_EQ(node->getPosition().y, 550) << i;
            if (i == 0) continue;
            EXPECT_EQ(rewards[i].amount, 1);
            drawn.insert(rewards[i].id);
        }
        if (!rewards.empty()) {
            EXPECT_EQ(rewards[0].id, "Gold");
            EXPECT_EQ(rewards[0].amount, c.gold);
            EXPECT_EQ(drawn.size(), rewards.size() - 1) << "no booster twice";
            for (const std::string& id : drawn) EXPECT_TRUE(id == "Undo" || id == "Refresh" || id == "Hint") << id;
        }
        // An empty box must close on this button too, and then grants nothing.
        tapNode(find(panel, "ReceiveBtn"));
        frames(30);
        EXPECT_FALSE(stacked(uiflag::ChallengeReward));
        EXPECT_EQ(stock(ItemID::Gold), c.gold);
        EXPECT_EQ(boosters(), static_cast<int>(drawn.size()));
    }
}

TEST_F(ChallengeReward, OnlyAWatchedVideoDoublesTheGrant) {
    struct Case {
        int answer;
        // Only answer 1 doubles. Answers 0 and 2 still grant the plain rewards, so they are not
        // lost when the video is not counted.
        int factor;
    } cases[] = {{1, 2}, {0, 1}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(c.answer));
        freshScene();
        zero();
        // The box for five holds all three boosters, so each stock can be predicted; the box for
        // four draws two of the three.
        ChallengeRewardUI* panel = openReward("5");
        ASSERT_NE(panel, nullptr);
        // The panel closes after the answer, and this reference keeps it valid while its cells are
        // still read.
        const engine::RefPtr<ChallengeRewardUI> keep(panel);
        tapNode(find(panel, "VideoBtn"));
        ASSERT_TRUE(ads()->isVideoPending());
        EXPECT_EQ(ads()->getPlacement(), "challenge");
        ads()->onVideoCallback(c.answer);
        EXPECT_EQ(stock(ItemID::Gold), 120 * c.factor);
        for (ItemID id : {ItemID::Undo, ItemID::Refresh, ItemID::Hint}) EXPECT_EQ(stock(id), c.factor);
        if (c.factor == 2) {
            EXPECT_EQ(textOf(cell(panel, 0)->getChildByName("Num")), "240") << "the cells show the doubled amounts";
        }
        // Nothing is tapped here: once the answer is in, the panel leaves by itself.
        seconds(1.2f);
        EXPECT_FALSE(stacked(uiflag::ChallengeReward));
        EXPECT_EQ(manager()->getUi(uiflag::Exit)->getUIState(), UIState::Idle) << "the map beneath is back";
    }
}

// Two presses come before any frame runs and a third after the panel has left. A second grant
// would show as 180 gold or four boosters.
TEST_F(ChallengeReward, TheBackKeyGrantsThePlainRewardsOnce) {
    ChallengeRewardUI* panel = openReward("4");
    ASSERT_NE(panel, nullptr);
    backKey();
    backKey();
    frames(30);
    backKey();
    EXPECT_EQ(stock(ItemID::Gold), 90);
    EXPECT_EQ(boosters(), 2);
    EXPECT_FALSE(stacked(uiflag::ChallengeReward));
}

} // namespace

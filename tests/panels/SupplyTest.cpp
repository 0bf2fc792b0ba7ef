// The timed supply box: its draws, the video that opens it, the timer that
// restarts as it opens, and how its rewards reach the store.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "storage/CState.h"
#include "tests/panels/RewardKit.h"

namespace {

using rewardkit::RewardPanelTest;
using scenekit::events;

// Carries the timed supply box from ready, through the video that opens it, to the rewards in the
// store and the word handed back to the opener. Setup marks the supply timer Complete, which is
// the ready state, and zeroes the stocks. The tests then open the panel, tap for the video and
// pass the answer to the ads bridge themselves, so it can come at a chosen moment, even after the
// panel has left. Outcomes are read from the panel's reward list, the saved timer and stocks, and
// the event log.
class SupplyTest : public RewardPanelTest {
protected:
    void SetUp() override {
        RewardPanelTest::SetUp();
        data()->resetSupply(CState::Complete, clock.now());
        for (ItemID id : {ItemID::Gold, ItemID::Undo, ItemID::Refresh, ItemID::Hint}) data()->getItem(id)->amount = 0;
    }

    UI_Supply* openSupply() {
        UI_Supply* panel = openFrom<UI_Supply>(uiflag::Supply);
        EXPECT_NE(panel, nullptr);
        // The null check keeps a failed open from crashing here; it shows up as None against Idle
        // instead.
        EXPECT_EQ(panel ? panel->getUIState() : UIState::None, UIState::Idle);
        return panel;
    }
    // "WatchBtn" tapped and the host answering.
    void watch(UI_Supply* panel, int answer) {
        tapNode(find(panel, "WatchBtn"));
        // Inside a helper, a failed ASSERT returns only from the helper. The calling test carries
        // on and may report further failures.
        ASSERT_TRUE(ads()->isVideoPending());
        EXPECT_EQ(ads()->getPlacement(), "supply");
        ads()->onVideoCallback(answer);
    }
    // Box opened by a watched video, its rewards flown out.
    UI_Supply* opened() {
        UI_Supply* panel = openSupply();
        watch(panel, 1);
        frames(120);
        EXPECT_EQ(panel->getUIState(), UIState::Idle);
        return panel;
    }
    static bool shown(UI_Supply* panel, const char* name) { return find(panel, name)->isVisible(); }
    int totalBoosters() const { return stock(ItemID::Undo) + stock(ItemID::Refresh) + stock(ItemID::Hint); }
    // Looks for the line logged for the opener, probe "A". The log is emptied with each new scene,
    // so a match belongs to the current case.
    static bool handedBack(const std::string& word) {
        for (const auto& line : events())
            if (line == "A handback:" + word) return true;
        return false;
    }
};

TEST(SupplyDraw, EndsOfTheFractionGiveTheEndsOfEachDraw) {
    const double below1 = std::nextafter(1.0, 0.0);
    // Gold has thirty possible amounts, 20 to 49, so fraction 0.5 gives 20 + 15 = 35. With three
    // boosters, 0.5 falls in the middle third, which is Refresh.
    struct Case {
        double r;
        int gold;
        ItemID booster;
    } cases[] = {{0.0, 20, ItemID::Undo}, {0.5, 35, ItemID::Refresh}, {below1, 49, ItemID::Hint}};
    for (const Case& c : cases) {
        EXPECT_EQ(UI_Supply::goldFor(c.r), c.gold) << c.r;
        EXPECT_EQ(UI_Supply::boosterFor(c.r), c.booster) << c.r;
    }
}

TEST_F(SupplyTest, WatchedVideoOpensTheBoxRestartsTheTimerAndFliesOutGoldThenABooster) {
    UI_Supply* panel = openSupply();
    EXPECT_FALSE(shown(panel, "ReceiveBtn"));
    EXPECT_FALSE(panel->getSupplyBox()->seekByName("Timer")->isVisible());

    watch(panel, 1);
    // Checked before any frame runs: the answer itself makes the panel Busy, restarts the timer
    // and draws the rewards. The timer thus starts at opening, not when the rewards are received.
    EXPECT_EQ(panel->getUIState(), UIState::Busy) << "no taps while the box opens";
    const zone::Timer& timer = data()->getSupply();
    EXPECT_EQ(timer.state, CState::Active);
    EXPECT_DOUBLE_EQ(timer.end - timer.current, 180.0);
    EXPECT_DOUBLE_EQ(timer.current, static_cast<double>(clock.now()));
    EXPECT_FALSE(shown(panel, "ExitBtn"));

    ASSERT_EQ(panel->getRewards().size(), 2u);
    const Item& gold = panel->getRewards()[0];
    const Item& booster = panel->getRewards()[1];
    EXPECT_EQ(gold.id, "Gold");
    EXPECT_GE(gold.amount, 20);
    EXPECT_LE(gold.amount, 49);
    // The extra parentheses keep the commas in the braces from being taken as separators between
    // macro arguments.
    EXPECT_TRUE((std::set<std::string>{"Undo", "Refresh", "Hint"}.count(booster.id))) << booster.id;
    EXPECT_EQ(booster.amount, 1);

    frames(120);
    EXPECT_EQ(panel->getUIState(), UIState::Idle);
    EXPECT_TRUE(shown(panel, "ReceiveBtn"));
    EXPECT_FALSE(shown(panel, "WatchBtn"));
    EXPECT_FALSE(shown(panel, "Rewards"));
    // The two cells landed side by side in the info panel.
    std::vector<engine::Vec2> landed;
    // The cells are picked out by name among the info panel's direct children, and the positions
    // are compared in child order.
    for (engine::Node* node : panel->getInfoPanel()->getChildren())
        if (node->getName() == "ItemInfoB") landed.push_back(node->getPosition());
    ASSERT_EQ(landed.size(), 2u);
    EXPECT_NEAR(landed[0].x, 240, 0.01);
    EXPECT_NEAR(landed[1].x, 420, 0.01);
    EXPECT_NEAR(landed[0].y, 350, 0.01);
    EXPECT_NEAR(landed[1].y, 350, 0.01);
    EXPECT_EQ(stock(ItemID::Gold), 0) << "nothing is granted before Receive";
}

TEST_F(SupplyTest, TimerPeriodDoublesOnceFifteenLevelsArePassed) {
    // 14 and 15 sit on either side of the border, so the longer period starts at exactly 15.
    struct Case {
        int passed;
        double period;
    } cases[] = {{0, 180}, {14, 180}, {15, 360}, {40, 360}};
    for (const Case& c : cases) {
        data()->getPlayer().pass_level = c.passed;
        // The previous case left the timer Active by opening its box; a ready box is needed again.
        data()->resetSupply(CState::Complete, clock.now());
        UI_Supply* panel = openSupply();
        watch(panel, 1);
        const zone::Timer& timer = data()->getSupply();
        EXPECT_DOUBLE_EQ(timer.end - timer.current, c.period) << c.passed << " levels passed";
        freshScene();
    }
}

TEST_F(SupplyTest, ReceiveGrantsEveryRewardAndHandsBackSupply) {
    UI_Supply* panel = opened();
    // Amount and booster are noted before the tap, because receiving empties the reward list.
    const int gold = panel->getRewards()[0].amount;
    const ItemID booster = StorageData::getItemID(panel->getRewards()[1].id);
    // Starting from 4 shows that the grant adds to the stock instead of setting it: 4 + 1 = 5. The
    // other boosters stay at zero, so the total is 5 as well.
    data()->getItem(booster)->amount = 4;

    tapNode(find(panel, "ReceiveBtn"));
    EXPECT_TRUE(panel->getRewards().empty());
    EXPECT_EQ(stock(ItemID::Gold), gold);
    EXPECT_EQ(stock(booster), 5);
    EXPECT_EQ(totalBoosters(), 5);
    frames(40);
    EXPECT_FALSE(stacked(panel));
    EXPECT_TRUE(handedBack("supply"));
    EXPECT_EQ(data()->getSupply().state, CState::Active) << "the next box is on its way";
}

TEST_F(SupplyTest, UnwatchedVideoClosesThePanelAndTheBoxStaysReady) {
    // Answers other than 1 count as unwatched, including the out-of-range -1 and 99.
    for (int answer : {0, 2, -1, 99}) {
        UI_Supply* panel = openSupply();
        const engine::RefPtr<UI_Supply> keep(panel);
        watch(panel, answer);
        frames(40);
        EXPECT_FALSE(stacked(panel)) << "answer " << answer;
        EXPECT_EQ(data()->getSupply().state, CState::Complete) << "answer " << answer;
        EXPECT_EQ(stock(ItemID::Gold), 0);
        EXPECT_EQ(totalBoosters(), 0);
        EXPECT_FALSE(handedBack("supply"));
        freshScene();
    }
}

TEST_F(SupplyTest, AnswerArrivingAfterThePanelLeftOpensNothing) {
    UI_Supply* panel = openSupply();
    // The reward list is read after the panel has left the stack, so the test holds its own
    // reference.
    const engine::RefPtr<UI_Supply> keep(panel);
    tapNode(find(panel, "WatchBtn"));
    backKey();
    frames(40);
    ASSERT_FALSE(stacked(panel));
    // A watched answer reaching a panel that is gone must not draw rewards or restart the timer,
    // so the box stays ready for the next visit.
    ads()->onVideoCallback(1);
    frames(60);
    EXPECT_TRUE(panel->getRewards().empty());
    EXPECT_EQ(data()->getSupply().state, CState::Complete);
}

TEST_F(SupplyTest, BackKeyLeavesEmptyHandedOnlyWhileTheBoxIsClosed) {
    UI_Supply* panel = openSupply();
    backKey();
    frames(40);
    EXPECT_FALSE(stacked(panel));
    EXPECT_EQ(data()->getSupply().state, CState::Complete);
    EXPECT_EQ(stock(ItemID::Gold), 0);
}

TEST_F(SupplyTest, BackKeyAfterTheBoxOpenedGrantsItsRewards) {
    UI_Supply* panel = openSupply();
    watch(panel, 1);
    backKey();
    frames(2);
    EXPECT_TRUE(stacked(panel)) << "ignored while the box opens";
    frames(120);
    // Read before the second back key, which grants the rewards just as the Receive button does
    // and hands back the same word.
    const int gold = panel->getRewards()[0].amount;

    backKey();
    EXPECT_EQ(stock(ItemID::Gold), gold);
    EXPECT_EQ(totalBoosters(), 1);
    frames(40);
    EXPECT_FALSE(stacked(panel));
    EXPECT_TRUE(handedBack("supply"));
}

} // namespace

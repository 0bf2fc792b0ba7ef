// The reward box: what each kind holds and where its rewards land, the grant
// (doubled after a watched video), the task stage it marks, and that it
// grants once whatever the taps and the video's answer.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/skeletal/Armature.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "storage/CState.h"
#include "tests/panels/RewardKit.h"

namespace {

using rewardkit::RewardPanelTest;

// Drives a real reward box panel through its whole life and reads the outcome from the save data.
// A test pushes the panel with a kind as its data string, runs frames until the rewards and
// buttons are out, then taps a button or hands the ads bridge a video answer. Setup zeroes the
// four item stocks, so a stock read later is what the panel granted. It also prepares a daily task
// whose stages a grant can mark. Stocks and task live in the shared save data, so table cases that
// compare them prepare them again after putting up a new scene.
class RewardBoxTest : public RewardPanelTest {
protected:
    void SetUp() override {
        RewardPanelTest::SetUp();
        for (ItemID id : {ItemID::Gold, ItemID::Undo, ItemID::Refresh, ItemID::Hint}) data()->getItem(id)->amount = 0;
        readyTask();
    }
    // A running task whose three stages are all there to claim.
    void readyTask() {
        zone::DailyTask& task = data()->getTask();
        task.state = CState::Active;
        task.timer.current = static_cast<double>(clock.now());
        task.timer.end = static_cast<double>(clock.now() + 3600);
        // Replacing the whole list drops what an earlier case left, such as a stage already
        // Opened. The loop below then puts each stage in Complete, the state a grant is expected
        // to turn into Opened.
        task.infos.assign(3, zone::TaskInfo{});
        for (zone::TaskInfo& info : task.infos) info.state = CState::Complete;
    }

    // Uses EXPECT because a gtest ASSERT cannot return from a function that returns a value. A
    // failed open therefore still hands back null, and the caller has to check before
    // dereferencing. About 40 frames have already run when this returns.
    RewardBoxUI* openBox(const std::string& kind) {
        RewardBoxUI* panel = openFrom<RewardBoxUI>(uiflag::RewardBox, kind);
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // Fall, open, every reward out and both buttons up.
    void reveal() { frames(240); }
    // Searches direct children of the center panel only. Null is a meaningful answer here: a plain
    // grant takes the cells away, and a test checks for that.
    static engine::Node* cell(RewardBoxUI* panel, int index) {
        return panel->getCenterPanel()->getChildByName("reward_" + std::to_string(index));
    }
    int granted(ItemID id) const { return stock(id); }
    // Which boosters a box holds is drawn at random, so tests that only care how many were granted
    // compare this sum.
    int boosters() const { return stock(ItemID::Undo) + stock(ItemID::Refresh) + stock(ItemID::Hint); }
    static int taskState(int index) { return data()->getTask().infos[index].state; }
};

TEST(RewardBoxDraw, GoldOfEachKindAtTheEndsOfTheFraction) {
    // The largest double below 1, standing for the top of a fraction that can come near 1 without
    // reaching it. Kind 0 must give 20 at fraction 0 and 65 here, so 65 is included. Kinds -1 and
    // 9 cover both sides of the valid range: no rewards, no gold, and the StarBox armature.
    const double below1 = std::nextafter(1.0, 0.0);
    struct Case {
        int kind;
        int count;
        int low, high;
        const char* armature;
    } cases[] = {{0, 2, 20, 65, "TaskBox0"}, {1, 3, 20, 70, "TaskBox1"}, {2, 4, 20, 75, "TaskBox2"},
                 {3, 4, 50, 95, "StarBox"},  {-1, 0, 0, 0, "StarBox"},   {9, 0, 0, 0, "StarBox"}};
    for (const Case& c : cases) {
        EXPECT_EQ(RewardBoxUI::rewardCount(c.kind), c.count) << c.kind;
        EXPECT_EQ(RewardBoxUI::goldFor(c.kind, 0.0), c.low) << c.kind;
        EXPECT_EQ(RewardBoxUI::goldFor(c.kind, below1), c.high) << c.kind;
        EXPECT_EQ(RewardBoxUI::armatureOf(c.kind), c.armature) << c.kind;
    }
}

TEST_F(RewardBoxTest, EachKindDropsItsBoxAndLaysOutDistinctRewardsInARow) {
    struct Case {
        // The text must be a number as a whole to name a kind: "2x" is not read as 2 but ends up
        // as -1, just like the empty string.
        const char* data;
        int kind;
        const char* armature;
        // Cells stand 190 apart, centred on x 540. Two cells give 540 - 95 = 445 and 540 + 95 =
        // 635; four run from 540 - 285 = 255 to 825.
        std::vector<float> xs;
        int goldLow, goldHigh;
    } cases[] = {
        {"0", 0, "TaskBox0", {445, 635}, 20, 65},
        {"1", 1, "TaskBox1", {350, 540, 730}, 20, 70},
        {"2", 2, "TaskBox2", {255, 445, 635, 825}, 20, 75},
        {"3", 3, "StarBox", {255, 445, 635, 825}, 50, 95},
        {"-1", -1, "StarBox", {}, 0, 0},
        {"", -1, "StarBox", {}, 0, 0},
        {"2x", -1, "StarBox", {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("data '") + c.data + "'");
        freshScene();
        // The play counts below are exact per case, and putting up a new scene does not reset the
        // recorded calls.
        audioCalls->clearCalls();
        RewardBoxUI* panel = openBox(c.data);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getKind(), c.kind);
        EXPECT_EQ(plays("sound/reward_box.wav"), 1);
        ASSERT_NE(panel->getBox(), nullptr);
        EXPECT_EQ(panel->getBox()->getArmature()->getName(), c.armature);
        EXPECT_EQ(panel->getBox()->getPosition(), engine::Vec2(540, 730));
        EXPECT_FALSE(find(panel, "ReceiveBtn")->isVisible()) << "hidden until the rewards are out";

        reveal();
        const std::vector<Item>& rewards = panel->getRewards();
        // Has to stop the test on a mismatch, because the loop indexes the expected positions by
        // reward number.
        ASSERT_EQ(rewards.size(), c.xs.size());
        std::set<std::string> boosters;
        for (std::size_t i = 0; i < rewards.size(); ++i) {
            engine::Node* node = cell(panel, static_cast<int>(i));
            ASSERT_NE(node, nullptr) << i;
            EXPECT_NEAR(node->getPosition().x, c.xs[i], 0.01) << i;
            EXPECT_NEAR(node->getPosition().y, 1200, 0.01) << i;
            // The first reward is the gold, whose amount varies and is checked after the loop. The
            // others are boosters of one piece each.
            if (i == 0) continue;
            EXPECT_EQ(rewards[i].amount, 1);
            boosters.insert(rewards[i].id);
        }
        // An invalid kind leaves the list empty; without this check the first element would not
        // exist and the unsigned size() - 1 would wrap round.
        if (!rewards.empty()) {
            EXPECT_EQ(rewards[0].id, "Gold");
            EXPECT_GE(rewards[0].amount, c.goldLow);
            EXPECT_LE(rewards[0].amount, c.goldHigh);
            EXPECT_EQ(rewards[0].amount % 5, 0);
            EXPECT_EQ(boosters.size(), rewards.size() - 1) << "no booster twice";
            for (const std::string& id : boosters) EXPECT_TRUE(id == "Undo" || id == "Refresh" || id == "Hint") << id;
        }
        // One sound per reward, so an empty box plays none. Its two buttons still have to appear,
        // or the player could not leave, since the back key does nothing here.
        EXPECT_EQ(plays("sound/select.wav"), static_cast<int>(rewards.size()));
        EXPECT_TRUE(find(panel, "VideoBtn")->isVisible());
        EXPECT_TRUE(find(panel, "ReceiveBtn")->isVisible());
        backKey();
        EXPECT_TRUE(stacked(panel)) << "the back key is ignored";
    }
}

TEST_F(RewardBoxTest, WatchedVideoDoublesEveryRewardOtherAnswersGrantThemPlain) {
    struct Case {
        // Only answer 1 counts as watched. The factor applies to the boosters as well as to the
        // gold.
        int answer;
        int factor;
    } cases[] = {{1, 2}, {2, 1}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(c.answer));
        freshScene();
        for (ItemID id : {ItemID::Gold, ItemID::Undo, ItemID::Refresh, ItemID::Hint}) data()->getItem(id)->amount = 0;
        // Kind 3 holds gold and three different boosters, which is one of each booster there is.
        // That lets the checks below expect exactly the factor in each booster stock.
        RewardBoxUI* panel = openBox("3");
        // Holds a reference so that the panel can still be queried after it has left the stack.
        const engine::RefPtr<RewardBoxUI> keep(panel);
        reveal();
        const int gold = panel->getRewards()[0].amount;
        tapNode(find(panel, "VideoBtn"));
        ASSERT_TRUE(ads()->isVideoPending());
        EXPECT_EQ(ads()->getPlacement(), "reward_x2");
        // The grant happens inside this call: the stocks are compared right after it, with no
        // frame run in between.
        ads()->onVideoCallback(c.answer);

        EXPECT_EQ(granted(ItemID::Gold), gold * c.factor);
        EXPECT_EQ(granted(ItemID::Undo), c.factor);
        EXPECT_EQ(granted(ItemID::Refresh), c.factor);
        EXPECT_EQ(granted(ItemID::Hint), c.factor);
        EXPECT_EQ(panel->getBox(), nullptr);
        EXPECT_FALSE(find(panel, "VideoBtn")->isVisible());
        if (c.factor == 2) {
            EXPECT_EQ(textOf(cell(panel, 0)->seekByName("Num")), std::to_string(gold * 2)) << "cells show the doubled amounts";
            // Brackets the pause after doubling: still Busy after 40 frames, in Exit by frame 44.
            // A plain grant has no pause and is in Exit straight away.
            frames(40);
            EXPECT_EQ(panel->getUIState(), UIState::Busy) << "stays a moment on the doubled cells";
            frames(4);
            EXPECT_EQ(panel->getUIState(), UIState::Exit);
        } else {
            EXPECT_EQ(cell(panel, 0), nullptr);
            EXPECT_EQ(panel->getUIState(), UIState::Exit);
        }
        frames(40);
        EXPECT_FALSE(stacked(panel));
    }
}

TEST_F(RewardBoxTest, GrantMarksTheTaskStageOnlyForTaskBoxes) {
    struct Case {
        const char* data;
        // For kinds 0 to 2 the stage index equals the kind. The star box and an invalid kind must
        // leave the task untouched.
        int stage;  // -1: none
    } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", -1}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("data '") + c.data + "'");
        freshScene();
        readyTask();
        RewardBoxUI* panel = openBox(c.data);
        reveal();
        tapNode(find(panel, "ReceiveBtn"));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(taskState(i), i == c.stage ? CState::Opened : CState::Complete) << i;
        // Opening stage 2 finishes the task even though stages 0 and 1 are only Complete here, so
        // the last stage alone decides it.
        EXPECT_EQ(data()->getTask().state, c.stage == 2 ? CState::Finished : CState::Active);
    }
}

TEST_F(RewardBoxTest, GrantsOnceWhateverTheTapsAndTheVideosAnswer) {
    // Video asked for, then "ReceiveBtn" while it plays, then the answer.
    RewardBoxUI* panel = openBox("1");
    const engine::RefPtr<RewardBoxUI> keep(panel);
    reveal();
    const int gold = panel->getRewards()[0].amount;
    tapNode(find(panel, "VideoBtn"));
    // This tap grants the plain rewards while the video is still pending. The watched answer that
    // follows may neither double them nor grant again, so gold stays at the drawn amount and
    // boosters at 2, the count a kind 1 box holds beside its gold.
    tapNode(find(panel, "ReceiveBtn"));
    ads()->onVideoCallback(1);
    EXPECT_EQ(granted(ItemID::Gold), gold);
    EXPECT_EQ(boosters(), 2);
    frames(60);
    EXPECT_FALSE(stacked(panel));

    // Two taps on "ReceiveBtn" in a row, and a late answer of a video asked
    // for before them.
    freshScene();
    for (ItemID id : {ItemID::Gold, ItemID::Undo, ItemID::Refresh, ItemID::Hint}) data()->getItem(id)->amount = 0;
    RewardBoxUI* second = openBox("0");
    reveal();
    const int secondGold = second->getRewards()[0].amount;
    tapNode(find(second, "VideoBtn"));
    engine::Node* receive = find(second, "ReceiveBtn");
    const engine::Size size = receive->getContentSize();
    // The point is worked out once, before the first tap, so the second tap lands on the same spot
    // whatever the first did to the button.
    const engine::Vec2 at = receive->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    tap(at);
    tap(at);
    frames(5);
    ads()->onVideoCallback(2);
    EXPECT_EQ(granted(ItemID::Gold), secondGold);
    EXPECT_EQ(boosters(), 1);
}

TEST_F(RewardBoxTest, ReceiveButtonStaysHiddenAfterAGrantFromTheGrowingVideoButton) {
    RewardBoxUI* panel = openBox("0");
    const engine::RefPtr<RewardBoxUI> keep(panel);
    engine::Node* video = find(panel, "VideoBtn");
    engine::Node* receive = find(panel, "ReceiveBtn");
    // Catches the video button while it is still growing, before the other button shows. The limit
    // of 400 frames lets the test fail instead of hanging if the button does not appear.
    for (int i = 0; i < 400 && !(video->isVisible() && video->getScale() > 0.6f); ++i) frames(1);
    ASSERT_FALSE(receive->isVisible()) << "the video button comes first";
    tapNode(video);
    ads()->onVideoCallback(2);
    // Gives a step that was still due to show the other button time to run after the grant.
    frames(30);
    EXPECT_FALSE(receive->isVisible());
}

} // namespace

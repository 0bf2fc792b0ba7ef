// Themes and the star-reward ladder.
#include <string>
#include <vector>

#include "tests/support/SaveKit.h"
#include "storage/CState.h"

namespace {

// Checks how themes are earned and put in use, and how stars fill a ladder of reward stages that
// are claimed one by one. The fixture loads the save data before each test body, so the tests
// start from index 0 in both tables. They drive the data through its public calls, then look at
// the returned pointers, the states, the running counts and the writes recorded by the store. Two
// tests also call restart() to see what a new load yields.
class ThemeStarTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        load();
    }
};

TEST_F(ThemeStarTest, OnlyAnEarnedThemeOtherThanTheOneInUseCanBeChosen) {
    ASSERT_EQ(data()->getThemes().size(), 6u);
    EXPECT_EQ(data()->getTheme(0)->state, CState::New);
    EXPECT_EQ(data()->getTheme(3)->amount, 2000);
    for (int bad : {-1, 6, 1000}) {
        EXPECT_EQ(data()->getTheme(bad), nullptr) << bad;
        EXPECT_EQ(data()->changeTheme(bad), nullptr) << bad;
        // Returns nothing to compare; the zero from haveTheme() below shows that bad indexes added
        // nothing to the count.
        data()->unlockTheme(bad);
    }
    // Theme 0 is refused because it is in use, theme 2 because it is not earned yet.
    EXPECT_EQ(data()->changeTheme(0), nullptr);
    EXPECT_EQ(data()->changeTheme(2), nullptr);
    EXPECT_EQ(data()->haveTheme(), 0);

    data()->unlockTheme(2);
    EXPECT_EQ(data()->getTheme(2)->state, CState::Opened);
    EXPECT_EQ(data()->haveTheme(), 1);
    EXPECT_EQ(store().value("theme_2"), R"({"state":8})");
    // A theme already earned, owned or in use keeps its state.
    data()->unlockTheme(2);
    data()->unlockTheme(0);
    EXPECT_EQ(data()->haveTheme(), 1);
    EXPECT_EQ(data()->getTheme(0)->state, CState::New);

    // Drops the writes made by unlockTheme, so the list below holds only those of the change.
    store().clearOps();
    zone::Theme* chosen = data()->changeTheme(2);
    ASSERT_EQ(chosen, data()->getTheme(2));
    EXPECT_EQ(store().ops(), (std::vector<std::string>{"set theme_0", "set theme_2", "flush"}));
    EXPECT_EQ(data()->getTheme(0)->state, CState::Unlocked);
    // New marks the theme in use, Opened one earned but not yet chosen, and Unlocked one used
    // before. haveTheme() counts only the Opened kind, so this choice takes it from 1 to 0.
    EXPECT_EQ(chosen->state, CState::New);
    EXPECT_EQ(data()->haveTheme(), 0);
    EXPECT_EQ(data()->getUseTheme(), 2);
    data()->unlockTheme(0);
    EXPECT_EQ(data()->getTheme(0)->state, CState::Unlocked);
    // Back to an owned theme: no new-theme count below 0.
    EXPECT_EQ(data()->changeTheme(0), data()->getTheme(0));
    EXPECT_EQ(data()->haveTheme(), 0);
    EXPECT_EQ(data()->getTheme(2)->state, CState::Unlocked);
}

TEST_F(ThemeStarTest, StarsFillOneStageAtATimeAndAreNotCarriedOver) {
    // Nine times 3 is 27, short of the 30 that stage 0 needs; the tenth call completes it.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(data()->addStar(3), CState::Active);
    store().clearOps();
    EXPECT_EQ(data()->addStar(3), CState::Complete);
    // The stages and the player, then one flush for them all.
    EXPECT_EQ(store().ops(), (std::vector<std::string>{"set star_1", "set star_0", "set player", "flush"}));
    EXPECT_EQ(data()->getStar().current, 1);
    EXPECT_EQ(data()->getStar().claimable, 1);
    EXPECT_EQ(data()->getStar().total, 30);
    EXPECT_EQ(data()->getStarReward(1)->state, CState::Active);
    EXPECT_EQ(data()->currentStarReward(), data()->getStarReward(1));

    // Stage 1 completes and the surplus is dropped, so stage 2 opens at 0, while the total still
    // takes the full 40: 30 + 40 = 70.
    EXPECT_EQ(data()->addStar(40), CState::Complete);
    EXPECT_EQ(data()->getStarReward(2)->amount, 0);
    EXPECT_EQ(data()->getStarReward(2)->state, CState::Active);
    EXPECT_EQ(data()->starAmount(), 70);
    std::vector<int> list;
    EXPECT_EQ(data()->findStarReward(list), 70);
    EXPECT_EQ(list, (std::vector<int>{0, 1}));
}

TEST_F(ThemeStarTest, AStageIsClaimedOnceAndOnlyWhenComplete) {
    EXPECT_EQ(data()->receiveStarReward(0), nullptr) << "still collecting";
    EXPECT_EQ(data()->receiveStarReward(-1), nullptr);
    EXPECT_EQ(data()->receiveStarReward(40), nullptr);
    data()->addStar(30);
    ASSERT_EQ(data()->haveStarReward(), 1);
    zone::StarReward* claimed = data()->receiveStarReward(0);
    ASSERT_NE(claimed, nullptr);
    EXPECT_EQ(claimed->state, CState::Opened);
    EXPECT_EQ(data()->haveStarReward(), 0);
    // Claiming changes the state only; the collected amount stays at 30.
    EXPECT_EQ(store().value("star_0"), R"({"state":8,"amount":30})");
    // A second claim grants nothing and leaves the count alone.
    EXPECT_EQ(data()->receiveStarReward(0), nullptr);
    EXPECT_EQ(data()->haveStarReward(), 0);
}

TEST_F(ThemeStarTest, FindStopsAtTheFirstCollectingStage) {
    // A reference to the live ladder: the states are set directly, without addStar and its counts.
    auto& ladder = data()->getStarRewards();
    const int states[] = {CState::Opened, CState::Complete, CState::Complete, CState::Active, CState::Complete};
    for (int i = 0; i < 5; ++i) ladder[static_cast<std::size_t>(i)].state = states[i];
    std::vector<int> list;
    data()->findStarReward(list);
    // Stage 0 is already claimed and passed over, 1 and 2 are listed, and the Active stage 3 ends
    // the search, so the Complete stage 4 is left out.
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
}

TEST_F(ThemeStarTest, WithoutConfigurationThereIsNothingToAskFor) {
    // Must precede restart(), whose load then finds no themes or stages.
    TempAssetRoot assets;
    restart();
    EXPECT_TRUE(data()->getThemes().empty());
    EXPECT_TRUE(data()->getStarRewards().empty());
    EXPECT_EQ(data()->currentStarReward(), nullptr);
    EXPECT_EQ(data()->usedTheme(), nullptr);
    EXPECT_EQ(data()->changeTheme(0), nullptr);
    EXPECT_EQ(data()->addStar(5), CState::None);
    // Stars count towards the total even with no stage to fill.
    EXPECT_EQ(data()->starAmount(), 5);
    std::vector<int> list;
    EXPECT_EQ(data()->findStarReward(list), 5);
    EXPECT_TRUE(list.empty());
}

TEST_F(ThemeStarTest, TheLadderAndThemesReadBackAsTheyWereLeft) {
    data()->addStar(30);
    // 12 and the later 18 make the 30 that complete stage 1; the claim between them touches only
    // stage 0, so one claimable stage remains.
    data()->addStar(12);
    data()->receiveStarReward(0);
    data()->addStar(18);
    data()->unlockTheme(4);
    data()->unlockTheme(5);
    // Two themes are earned and one is put in use, which leaves a count of 1.
    data()->changeTheme(5);
    data()->onSave();
    restart();
    EXPECT_EQ(data()->getStar().current, 2);
    EXPECT_EQ(data()->getStar().claimable, 1);
    EXPECT_EQ(data()->getStar().total, 60);
    EXPECT_EQ(data()->getStarReward(1)->state, CState::Complete);
    EXPECT_EQ(data()->getStarReward(2)->state, CState::Active);
    EXPECT_EQ(data()->getUseTheme(), 5);
    EXPECT_EQ(data()->haveTheme(), 1);
    EXPECT_EQ(data()->getTheme(4)->state, CState::Opened);
}

} // namespace

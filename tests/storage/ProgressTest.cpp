// Items, gold and player progress.
#include <map>
#include <string>

#include "tests/support/SaveKit.h"
#include "platform/base/RandomHelper.h"
#include "storage/CState.h"

namespace {

// Each test begins with save data already loaded. The expectations count from that state, for
// example 500 Gold and 3 Hint.
class ProgressTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        load();
    }
};

TEST_F(ProgressTest, SpendingNeedsTheWholeAmountAndSavesAtOnce) {
    // One short of the price: a refused purchase must change no amount, write nothing to the store
    // and play no sound.
    data()->getItem(ItemID::Gold)->amount = 99;
    store().clearOps();
    EXPECT_FALSE(data()->useItem(ItemID::Gold, 100));
    EXPECT_EQ(data()->getItemAmount(ItemID::Gold), 99);
    EXPECT_TRUE(store().ops().empty());
    EXPECT_TRUE(sounds.empty());

    data()->getItem(ItemID::Gold)->amount = 100;
    EXPECT_TRUE(data()->useItem(ItemID::Gold, 100));
    EXPECT_EQ(data()->getItemAmount(ItemID::Gold), 0);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].first, 23);
    EXPECT_FLOAT_EQ(sounds[0].second, 0.5f);
    // The flush directly after the set means that a spent amount is on record before useItem()
    // returns.
    EXPECT_EQ(store().ops(), (std::vector<std::string>{"set Gold", "flush"}));
    EXPECT_EQ(store().value("Gold"), R"({"amount":0,"state":0,"free_amount":0})");

    // Boosters and Heart spend without the coin sound; a negative use spends nothing.
    EXPECT_TRUE(data()->useItem(ItemID::Hint, 1));
    EXPECT_TRUE(data()->useItem(ItemID::Heart, 1));
    EXPECT_FALSE(data()->useItem(ItemID::Heart, -5));
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(data()->getItemAmount(ItemID::Hint), 2);
    EXPECT_EQ(data()->getItemAmount(ItemID::Heart), 4);
}

TEST_F(ProgressTest, GrantsGoToTheNamedItemOrGoldAndSaturate) {
    // The starting amounts are 3 Hint, 500 Gold and 3 Undo, so the results are 3 + 2, 500 + 7 and
    // 3 + 4. The last argument does not multiply the amount.
    data()->bonusItem("Hint", 2, 10);
    data()->bonusItem("no such item", 7, 2);
    Item prize;
    prize.id = "Undo";
    prize.amount = 4;
    data()->bonusItem(prize, 2);
    EXPECT_EQ(data()->getItemAmount(ItemID::Hint), 5);
    EXPECT_EQ(data()->getItemAmount(ItemID::Gold), 507);
    EXPECT_EQ(data()->getItemAmount(ItemID::Undo), 7);
    // Only 47 below the largest int, so adding 1000 would overflow; the amount stops at the
    // maximum instead.
    data()->getItem(ItemID::Gold)->amount = 2147483600;
    data()->addItem(ItemID::Gold, 1000);
    EXPECT_EQ(data()->getItemAmount(ItemID::Gold), 2147483647);
    // getItem() gives null for an id that is no item, so its result needs a check, whereas
    // getItemAmount() below answers 0.
    EXPECT_EQ(data()->getItem(99), nullptr);
    EXPECT_EQ(data()->getItem(static_cast<ItemID>(-1)), nullptr);
    EXPECT_EQ(data()->getItemAmount(static_cast<ItemID>(6)), 0);
}

TEST_F(ProgressTest, FreeUsesCountOnlyBelowFifteenLevelsPassedToday) {
    ASSERT_EQ(data()->getFreeItemAmount(ItemID::Hint), 5);
    // 14 is the last count at which free uses are open. Five are left, so a request for 5 passes
    // and one for 6 does not.
    data()->getPlayer().pass_level = 14;
    EXPECT_TRUE(data()->haveFreeItem(ItemID::Hint, 1));
    EXPECT_TRUE(data()->haveFreeItem(ItemID::Hint, 5));
    EXPECT_FALSE(data()->haveFreeItem(ItemID::Hint, 6));
    data()->getPlayer().pass_level = 15;
    EXPECT_FALSE(data()->haveFreeItem(ItemID::Hint, 1));
    // useFreeItem() does not repeat the daily check: it still takes 2 from 5 with 15 levels
    // passed. Callers must ask haveFreeItem() first.
    data()->useFreeItem(ItemID::Hint, 2);
    EXPECT_EQ(data()->getFreeItemAmount(ItemID::Hint), 3);
    EXPECT_EQ(store().value("Hint"), R"({"amount":3,"state":12,"free_amount":3})");
}

TEST_F(ProgressTest, WinningLevelsUnlocksBoostersAndFeatures) {
    const struct {
        int won;
        ItemID booster;
        bool wheel, challenge;
    } steps[] = {
        {1, ItemID::Hint, false, false},    {2, ItemID::Refresh, false, false}, {3, ItemID::Undo, false, false},
        {12, ItemID::Undo, true, false},    {14, ItemID::AddGrid, true, false}, {24, ItemID::AddGrid, true, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.won);
        // The booster due next must still be locked before the win. From 24 on none is left to
        // unlock, hence the limit of 14 below.
        const ItemID next = s.won == 1 ? ItemID::Refresh : (s.won == 2 ? ItemID::Undo : ItemID::AddGrid);
        if (s.won <= 14) {
            EXPECT_EQ(data()->getItem(next)->state, CState::Locked);
        }
        // The level is set directly, skipping those between the steps, so pass_level ends at 6:
        // one for each win reported here, not one per level number.
        data()->getPlayer().level = s.won;
        data()->successLevel(s.won, 3, 1000);
        EXPECT_EQ(data()->currentLevel(), s.won + 1);
        EXPECT_EQ(data()->getLevel().id, s.won + 1);
        EXPECT_EQ(data()->getItem(s.booster)->state, CState::Unlocked);
        EXPECT_EQ(data()->getLucky().state, s.wheel ? CState::New : CState::Locked);
        EXPECT_EQ(data()->getChallenge().state, s.challenge ? CState::New : CState::Locked);
    }
    EXPECT_EQ(data()->getLucky().index, 6);
    EXPECT_FALSE(data()->getChallenge().infos.empty());
    EXPECT_EQ(data()->getPlayer().pass_level, 6);
    EXPECT_EQ(data()->getLevel().state, -1);
    // Winning an old level again takes no progress away.
    data()->successLevel(3, 1, 10);
    EXPECT_EQ(data()->currentLevel(), 25);
}

TEST_F(ProgressTest, EveryLevelPlaysADocumentThatExists) {
    // Up to 620 unlocked levels, n is its own document. Beyond that the expected values follow n
    // modulo 620, plus 200 when the remainder is at most 420: 700 leaves 80 and gives 280, 1041
    // leaves 421 and stays 421. The unlocked level decides, not n, so 5 gives 205 once 800 is
    // unlocked.
    const struct {
        int unlocked, n, document;
    } cases[] = {
        {620, 620, 620},   {620, 1, 1},       {621, 621, 201},   {700, 700, 280},   {1040, 1040, 620},
        {1041, 1041, 421}, {1239, 1239, 619}, {1240, 1240, 200}, {1241, 1241, 201}, {5000, 5000, 240},
        {3, 0, 1},         {3, -7, 1},        {800, 5, 205},
    };
    for (const auto& c : cases) {
        data()->getPlayer().level = c.unlocked;
        EXPECT_EQ(data()->realLevel(c.n), c.document) << c.n;
    }
    for (int n = -5; n < 5000; ++n) {
        data()->getPlayer().level = n;
        const int document = data()->realLevel(n);
        ASSERT_GE(document, 1) << n;
        ASSERT_LE(document, 620) << n;
        if (n > 620) {
            ASSERT_GE(document, 200) << n;
        }
    }
    data()->getPlayer().level = 700;
    // The unlocked level is capped at the last document, although the player's own level is 700.
    EXPECT_EQ(data()->getUnlockLevel(), 620);
    EXPECT_TRUE(data()->isMaxLevel());
}

TEST_F(ProgressTest, TileFacesGrowWithTheLevelsPassedToday) {
    // One face is added to the 7 asked for at 11, at 21 and at 31 levels passed.
    const struct {
        int passed, faces;
    } cases[] = {{0, 7}, {10, 7}, {11, 8}, {20, 8}, {21, 9}, {30, 9}, {31, 10}};
    for (const auto& c : cases) {
        data()->getPlayer().pass_level = c.passed;
        EXPECT_EQ(data()->realCardTypes(0, 7), c.faces) << c.passed;
    }
}

TEST_F(ProgressTest, TheBoosterTipFavoursTheFirstCandidate) {
    EXPECT_EQ(data()->findCanTipProp(ItemID::Undo), -1);
    data()->getItem(ItemID::Hint)->state = CState::Unlocked;
    EXPECT_EQ(data()->findCanTipProp(ItemID::Undo), static_cast<int>(ItemID::Hint));
    // The booster passed in is left out of the choice, so with only Hint unlocked nothing remains
    // and the answer is -1.
    EXPECT_EQ(data()->findCanTipProp(ItemID::Hint), -1);

    data()->getItem(ItemID::Undo)->state = CState::Unlocked;
    data()->getItem(ItemID::Refresh)->state = CState::Unlocked;
    engine::RandomHelper::seed(7);
    std::map<int, int> picks;
    // Over 8000 draws a share of one half has a standard deviation of about 0.0056, so the
    // tolerance of 0.03 is more than five times that.
    const int n = 8000;
    for (int i = 0; i < n; ++i) ++picks[data()->findCanTipProp(ItemID::Gold)];
    // 0 to 3 modulo 3: Undo twice as often as each other one.
    EXPECT_NEAR(picks[static_cast<int>(ItemID::Undo)] / double(n), 0.5, 0.03);
    EXPECT_NEAR(picks[static_cast<int>(ItemID::Refresh)] / double(n), 0.25, 0.03);
    EXPECT_NEAR(picks[static_cast<int>(ItemID::Hint)] / double(n), 0.25, 0.03);
}

TEST_F(ProgressTest, PlayerSwitchesAndBands) {
    store().clearOps();
    data()->setMusic(false);
    EXPECT_EQ(store().ops(), (std::vector<std::string>{"set player", "flush"}));
    EXPECT_FALSE(data()->isMusic());
    data()->setRate(true);
    EXPECT_TRUE(data()->isRate());
    EXPECT_EQ(data()->playerAttr(), "none");
    // The pairs 10 and 11, and 50 and 51, sit on both sides of a boundary: each upper limit still
    // belongs to the lower band.
    const struct {
        int level;
        const char* band;
    } bands[] = {{1, "low"}, {10, "low"}, {11, "mid_low"}, {30, "mid"}, {40, "mid_high"}, {50, "high"}, {51, "top"}};
    for (const auto& b : bands) {
        zone::Player p;
        p.level = b.level;
        // statsPlayerAttr() stores the band in the player it is given, so the result is copied to
        // the saved player before playerAttr() turns it into a name.
        StorageData::statsPlayerAttr(p);
        data()->getPlayer().attr = p.attr;
        EXPECT_EQ(data()->playerAttr(), b.band) << b.level;
    }
    EXPECT_TRUE(data()->haveFreeGold());
    data()->useFreeGold();
    data()->useFreeGold();
    EXPECT_FALSE(data()->haveFreeGold());
}

} // namespace

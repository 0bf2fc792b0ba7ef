// The lucky wheel over the shipped layout, with a fixed rand(): a whole
// period of spins (free, then by video), grants of amount times multiplier,
// the multiplier's growth and reset, the landings that do not count, the
// upgrade's candidates, the wheel's resting angle, damaged records and the
// save as the panel leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "home/UI_LuckyDraw.h"
#include "platform/base/Random.h"
#include "storage/CState.h"
#include "tests/support/HomePanelKit.h"
#include "tests/support/SaveKit.h"
#include "tests/support/TempDir.h"

namespace {

using homekit::HomePanelTest;

// What one slot of the wheel holds. A landing grants `amount` times `mul`, so {"Gold", 100, 2}
// gives 200.
struct Prize {
    const char* id;
    int amount;
    int mul;
};

// Divides by 2 to the power of 31, so a draw from 0 to 2147483647 becomes a fraction from 0 to
// just under 1. Times 6 and cut to an integer it gives 0 to 5, never 6.
double fractionOf(int r) { return r / 2147483648.0; }

// A seed whose first rand() makes the multiplier grow (below 80 percent) or not.
unsigned seedFor(bool grows) {
    // Tries the seeds in order until the first draw falls on the wanted side. The generator has
    // moved on by one draw when this returns, so the caller has to seed it again with the result.
    for (unsigned seed = 1;; ++seed) {
        engine::Random::srand(seed);
        if ((fractionOf(engine::Random::rand()) * 100 < 80) == grows) return seed;
    }
}

// Builds wheel records by hand and opens the real panel over them. Tests that run several cases
// call `freshScene` and `registerWheel` for each, so no case sees the panel of the one before.
class LuckyWheel : public HomePanelTest {
protected:
    void SetUp() override {
        HomePanelTest::SetUp();
        registerWheel();
        // From empty stocks, `total` is exactly what the wheel has granted.
        for (ItemID id : {ItemID::Gold, ItemID::Undo, ItemID::Refresh, ItemID::Hint}) data()->getItem(id)->amount = 0;
    }
    void registerWheel() {
        manager()->registerUI(uiflag::Lucky, [](const std::string& n) -> UI_Base* { return UI_LuckyDraw::create(n); });
    }
    // An Active wheel with these prizes and slots and `left` spins.
    void wheel(const std::vector<Prize>& prizes, const std::vector<int>& slots, int left = 6) {
        // The record is replaced as a whole first, since prizes and multipliers are appended
        // below. `items` and `muls` run in parallel: the same index means the same slot.
        zone::Lucky& l = data()->getLucky();
        l = zone::Lucky();
        l.state = CState::Active;
        l.index = left;
        l.timer.current = static_cast<double>(clock.now());
        // The period ends an hour after the test clock's present, so it is still running when the
        // panel opens.
        l.timer.end = static_cast<double>(clock.now() + 3600);
        for (const Prize& p : prizes) {
            Item item;
            item.id = p.id;
            item.amount = p.amount;
            l.items.push_back(item);
            l.muls.push_back(p.mul);
        }
        // The list is used from its end: with `left` spins the next landing is `slots[left - 1]`.
        // A test that wants a certain first landing out of six therefore puts it last.
        l.randoms = slots;
    }
    // The slots are worth 200, 3, 50, 4, 200 and 1 of their items, with gold and each of the three
    // boosters among them.
    static std::vector<Prize> standard() {
        return {{"Gold", 100, 2}, {"Hint", 1, 3}, {"Gold", 50, 1}, {"Refresh", 1, 4}, {"Gold", 200, 1}, {"Undo", 1, 1}};
    }
    // A missing panel is recorded as a failure but still returned, so callers get null in that
    // case.
    UI_LuckyDraw* openWheel() {
        auto* panel = openFrom<UI_LuckyDraw>(uiflag::Lucky);
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    static zone::Lucky& lucky() { return data()->getLucky(); }
    static void spin(UI_LuckyDraw* panel) { tapNode(panel->getSpinBtn()); }
    // The turn, the pause and every clip of the landing.
    static void settle() { frames(330); }
    static float restingAngle(UI_LuckyDraw* panel) {
        // `fmod` keeps the sign of its first argument, so a wheel turned to -90 gives -90 and is
        // moved to 270 below.
        const float a = std::fmod(panel->getSpinPanel()->getRotation(), 360.0f);
        return a < 0 ? a + 360 : a;
    }
    // Slots are 45 degrees apart and the wheel turns back by that much per slot: slot 2 rests at
    // 270 and slot 7 at 45. The remainder turns slot 0's 360 into 0.
    static float slotAngle(int slot) { return static_cast<float>((360 - 45 * slot) % 360); }
    static std::string cellNum(UI_LuckyDraw* panel, int slot) {
        return textOf(panel->getSpinPanel()->getChildByName("Reward_" + std::to_string(slot))->seekByName("Num"));
    }
    static std::string label(UI_LuckyDraw* panel) { return textOf(panel->getSpinBtn()->getChildByName("Text")); }
    int total() const {
        return stock(ItemID::Gold) + stock(ItemID::Undo) + stock(ItemID::Refresh) + stock(ItemID::Hint);
    }
};

// Plays the record down from six spins to none. The slots are 5, 4, 3, 2, 1, 0 in that order, so
// each prize is won once and no earlier landing has changed it.
TEST_F(LuckyWheel, WholePeriodTwoFreeSpinsThenFourByVideoGrantingAmountTimesMultiplier) {
    wheel(standard(), {0, 1, 2, 3, 4, 5});
    UI_LuckyDraw* panel = openWheel();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cellNum(panel, i), std::to_string(standard()[i].amount * standard()[i].mul));
    EXPECT_FALSE(panel->getSpinBtn()->getChildByName("Video")->isVisible());
    EXPECT_EQ(label(panel), "Spin");

    for (int left = 6; left >= 1; --left) {
        SCOPED_TRACE("spins left " + std::to_string(left));
        const int slot = lucky().randoms[left - 1];
        // Copied before the spin, because the landing may raise the multiplier or put another
        // prize in the slot, while the grant is made with the old values.
        const Item prize = lucky().items[slot];
        const int mul = lucky().muls[slot];
        const int before = stock(data()->getItemID(prize.id));
        // Spins 6 and 5 are free; from 4 left on each one has to be paid for with a video.
        const bool byVideo = left <= 4;
        EXPECT_EQ(panel->getSpinBtn()->getChildByName("Video")->isVisible(), byVideo);
        if (byVideo) {
            // Only the answer 1 pays for a spin. After any of these three the count and the stock
            // are unchanged and the button asks for a video again.
            for (int refused : {2, 0, -1}) {
                spin(panel);
                ASSERT_TRUE(ads()->isVideoPending());
                EXPECT_EQ(ads()->getPlacement(), "lucky_draw");
                ads()->onVideoCallback(refused);
                settle();
                EXPECT_EQ(lucky().index, left) << "answer " << refused << " spins nothing";
                EXPECT_EQ(stock(data()->getItemID(prize.id)), before);
            }
            spin(panel);
            ads()->onVideoCallback(1);
        } else {
            spin(panel);
            EXPECT_FALSE(ads()->isVideoPending());
        }
        // Checked right after the tap or the video's answer, while the wheel is turning; the panel
        // takes no second spin in this state.
        EXPECT_EQ(panel->getUIState(), UIState::Busy);
        settle();
        EXPECT_EQ(panel->getUIState(), UIState::Idle);
        EXPECT_EQ(lucky().index, left - 1);
        // With 4 left the slot is 3, so the stock of Refresh rises by 1 times 4.
        EXPECT_EQ(stock(data()->getItemID(prize.id)), before + prize.amount * mul);
        EXPECT_FLOAT_EQ(restingAngle(panel), slotAngle(slot));
        EXPECT_EQ(panel->getSpinPanel()->getChildByName("Reward_" + std::to_string(slot))->getParent(),
                  panel->getSpinPanel())
            << "the cell is back on the wheel";
        // Read from the record again, not from the copies, since the cell has to show what the
        // slot holds after the landing.
        EXPECT_EQ(cellNum(panel, slot), std::to_string(lucky().items[slot].amount * lucky().muls[slot]));
    }
    // The sixth landing closes the period: another label, no video mark and all six info nodes in
    // their used picture.
    EXPECT_EQ(lucky().state, CState::Complete);
    EXPECT_EQ(label(panel), "Come back tomorrow");
    EXPECT_FALSE(panel->getSpinBtn()->getChildByName("Video")->isVisible());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(frameOf(panel->getInfoPanel()->getChildByName("Node_" + std::to_string(i))), "lucky(2).png") << i;
    // A tap on the used-up wheel must not ask for a video or grant anything.
    const int granted = total();
    spin(panel);
    settle();
    EXPECT_FALSE(ads()->isVideoPending());
    EXPECT_EQ(total(), granted);
    EXPECT_EQ(panel->getUIState(), UIState::Idle);
}

// After its grant a landing changes the slot for the next time: the multiplier goes up by one or
// falls back to 1 with a single booster as the new prize.
TEST_F(LuckyWheel, MultiplierGrowsOrResetsTheSlotToOneBooster) {
    struct Case {
        const char* name;
        int mul;
        bool grows;     // the seed's first draw is below 80 percent
        int mulAfter;   // 1: reset, and the prize re-rolled
    } cases[] = {
        {"grows", 2, true, 3},
        {"draw says reset", 2, false, 1},
        {"5 resets whatever the draw", 5, true, 1},
        {"6 resets whatever the draw", 6, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScene();
        registerWheel();
        for (ItemID id : {ItemID::Gold, ItemID::Undo, ItemID::Refresh, ItemID::Hint}) data()->getItem(id)->amount = 0;
        std::vector<Prize> prizes = standard();
        prizes[0] = {"Gold", 100, c.mul};
        // Six spins are left, so the last entry brings the wheel to slot 0, the one whose
        // multiplier the case sets.
        wheel(prizes, {0, 1, 2, 3, 4, 0});
        UI_LuckyDraw* panel = openWheel();
        // Chosen only after the panel is open, so that draws made by the opening cannot shift the
        // ones predicted here.
        const unsigned seed = seedFor(c.grows);
        // The draws the landing will make: the multiplier's (below 5 only), then the booster's.
        engine::Random::srand(seed);
        const int first = engine::Random::rand();
        const int second = engine::Random::rand();
        // Boosters are the three item numbers from 3 on: a fraction of 0.5 gives 3 + 1 = 4. Above
        // 4 the multiplier resets without a draw, which leaves the first draw to the booster.
        const int booster = 3 + static_cast<int>(fractionOf(c.mul > 4 ? first : second) * 3);
        // Seeded again so that the landing repeats the two draws just looked at.
        engine::Random::srand(seed);
        spin(panel);
        settle();
        // The old multiplier counts for the grant: at 2 the player gets 200, and only afterwards
        // does the slot go to 3 and its cell to 300.
        EXPECT_EQ(stock(ItemID::Gold), 100 * c.mul);
        EXPECT_EQ(lucky().muls[0], c.mulAfter);
        if (c.mulAfter == 1) {
            EXPECT_EQ(lucky().items[0].id, itemName(static_cast<ItemID>(booster)));
            EXPECT_EQ(lucky().items[0].amount, 1);
            EXPECT_EQ(cellNum(panel, 0), "1");
        } else {
            EXPECT_EQ(lucky().items[0].id, "Gold");
            EXPECT_EQ(cellNum(panel, 0), "300");
        }
    }
}

// Slots 6 and 7 hold no prize. Landing there costs no spin, grants nothing and replaces the used
// entry of the list by a new slot.
TEST_F(LuckyWheel, LandingsOnSixAndSevenAreNotCountedAndTheSpinIsRedrawn) {
    for (int odd : {6, 7}) {
        SCOPED_TRACE("slot " + std::to_string(odd));
        freshScene();
        registerWheel();
        for (ItemID id : {ItemID::Gold, ItemID::Undo, ItemID::Refresh, ItemID::Hint}) data()->getItem(id)->amount = 0;
        wheel(standard(), {0, 1, 2, 3, 4, odd});
        UI_LuckyDraw* panel = openWheel();
        engine::Random::srand(11);
        // The slot the landing will draw, predicted from the same seed. It lies between 0 and 5,
        // so the repeated spin cannot miss the prizes again.
        const int redrawn = static_cast<int>(fractionOf(engine::Random::rand()) * 6);
        engine::Random::srand(11);
        spin(panel);
        settle();
        EXPECT_EQ(lucky().index, 6);
        EXPECT_EQ(total(), 0);
        // Entry 5 is the one for six spins left. As the count did not go down, the next spin reads
        // the new value from the same place.
        EXPECT_EQ(lucky().randoms[5], redrawn);
        EXPECT_EQ(panel->getUIState(), UIState::Idle);
        // The wheel still turns to the slot it hit; the redraw affects only the spin after it.
        EXPECT_FLOAT_EQ(restingAngle(panel), slotAngle(odd));
        spin(panel);
        settle();
        EXPECT_EQ(lucky().index, 5) << "the repeated spin lands on a prize";
        // Which prize it is depends on the draw, so only a grant as such is asked for.
        EXPECT_GT(total(), 0);
    }
    // On a spin bought by video, a landing on 7 snaps back to the last spin's slot.
    freshScene();
    registerWheel();
    // Three spins left means entry 2, the 7, comes next, while entry 3, slot 2, was the spin
    // before. The wheel opens at 270 degrees and must be there again after the landing, not at
    // slot 7's 45.
    wheel(standard(), {0, 1, 7, 2, 4, 5}, 3);
    UI_LuckyDraw* panel = openWheel();
    EXPECT_FLOAT_EQ(restingAngle(panel), slotAngle(2)) << "opened at the last spin's slot";
    spin(panel);
    ads()->onVideoCallback(1);
    settle();
    EXPECT_EQ(lucky().index, 3);
    EXPECT_FLOAT_EQ(restingAngle(panel), slotAngle(2));
}

// Landing on slot 6 sets three multipliers to 6. The first three prizes start as candidates; each
// later one replaces the first candidate worth more than itself. For 1 5 9 4 3 2 the 5 gives way
// to 4, then 3, then 2, which leaves 1, 2 and 9.
TEST_F(LuckyWheel, UpgradeRaisesItsThreeCandidatesToSix) {
    struct Case {
        const char* name;
        std::vector<Prize> prizes;
        std::vector<int> muls;  // after the upgrade
    } cases[] = {
        // Not the three smallest: later prizes take the first place worth more.
        {"values 1 5 9 4 3 2",
         {{"Gold", 1, 1}, {"Gold", 5, 1}, {"Gold", 9, 1}, {"Gold", 4, 1}, {"Gold", 3, 1}, {"Gold", 2, 1}},
         {6, 1, 6, 1, 1, 6}},
        // A booster at 2 is worth 240, Gold 50 at 2 is worth 100.
        {"booster 240 and gold 100",
         {{"Hint", 1, 2}, {"Gold", 1000, 1}, {"Gold", 1000, 1}, {"Gold", 200, 1}, {"Gold", 50, 2}, {"Gold", 80, 1}},
         {2, 6, 6, 1, 2, 6}},
        // Prizes past the sixth are no slots of the wheel.
        {"eight prizes",
         {{"Gold", 9, 1}, {"Gold", 8, 1}, {"Gold", 7, 1}, {"Gold", 6, 1}, {"Gold", 5, 1}, {"Gold", 4, 1}, {"Gold", 1, 1},
          {"Gold", 1, 1}},
         {1, 6, 6, 1, 1, 6, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScene();
        registerWheel();
        // The 6 is last in the list, so the first of the six spins lands on the upgrade.
        wheel(c.prizes, {0, 1, 2, 3, 4, 6});
        UI_LuckyDraw* panel = openWheel();
        EXPECT_EQ(cellNum(panel, 6), "x6") << "the upgrade slot keeps its own cell";
        spin(panel);
        settle();
        // The whole vector is compared, so the multipliers that must stay as they were are checked
        // as well.
        EXPECT_EQ(lucky().muls, c.muls);
        // The upgrade uses up no spin, just like the landings without a prize.
        EXPECT_EQ(lucky().index, 6);
        EXPECT_EQ(panel->getUIState(), UIState::Idle);
        // The cells must show the raised values at once: Gold 1 at 6 reads "6".
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(cellNum(panel, i), std::to_string(c.prizes[i].amount * c.muls[i])) << i;
        EXPECT_EQ(cellNum(panel, 6), "x6");
    }
}

// The turn has to end on slot 3's 225 degrees from a negative angle, from zero and from just under
// a full circle, without becoming too short or too long.
TEST_F(LuckyWheel, WheelRestsOnTheSlotWhateverItsStartAngle) {
    for (float start : {-700.0f, 0.0f, 359.0f}) {
        SCOPED_TRACE("start " + std::to_string(start));
        freshScene();
        registerWheel();
        wheel(standard(), {0, 1, 2, 3, 4, 3});
        UI_LuckyDraw* panel = openWheel();
        // Set after the opening, because the panel puts the wheel at an angle of its own then.
        panel->getSpinPanel()->setRotation(start);
        spin(panel);
        settle();
        EXPECT_NEAR(restingAngle(panel), slotAngle(3), 1e-3);
        // Four to seven turns from where the turn takes the start angle.
        const float turned = panel->getSpinPanel()->getRotation() - std::fmod(start, 360.0f);
        EXPECT_GE(turned, 4 * 360.0f);
        EXPECT_LE(turned, 7 * 360.0f);
    }
}

// Each row breaks one rule of the record: six slots, a count from 0 to 6, slot numbers within the
// wheel, a multiplier for every prize. The panel must replace such a record before anything uses
// these numbers as indices.
TEST_F(LuckyWheel, DamagedRecordIsRenewedBeforeItIsSpun) {
    struct Case {
        const char* name;
        int index;
        std::vector<int> slots;
        bool dropMul;
    } cases[] = {
        {"slots short", 6, {0, 1, 2}, false}, {"no slots", 3, {}, false},     {"index 7", 7, {0, 1, 2, 3, 4, 5}, false},
        {"index -1", -1, {0, 1, 2, 3, 4, 5}, false}, {"slot 9", 6, {0, 9, 2, 3, 4, 5}, false},
        {"slot -1", 2, {0, -1, 2, 3, 4, 5}, false}, {"multipliers short", 6, {0, 1, 2, 3, 4, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScene();
        registerWheel();
        wheel(standard(), c.slots, c.index);
        // Leaves two multipliers for six prizes. The record is complete until here, so this is its
        // only damage.
        if (c.dropMul) lucky().muls.resize(2);
        UI_LuckyDraw* panel = openWheel();
        ASSERT_NE(panel, nullptr);
        // A renewed record starts with the full six spins, also where the damaged one had 3 or 2.
        EXPECT_EQ(lucky().index, 6);
        EXPECT_EQ(lucky().randoms.size(), 6u);
        EXPECT_EQ(lucky().muls.size(), lucky().items.size());
        spin(panel);
        settle();
        EXPECT_EQ(panel->getUIState(), UIState::Idle);
    }
    // Fewer prizes than slots: a landing on a slot without one grants nothing.
    freshScene();
    registerWheel();
    for (ItemID id : {ItemID::Gold, ItemID::Undo, ItemID::Refresh, ItemID::Hint}) data()->getItem(id)->amount = 0;
    // Two prizes with as many multipliers are no damage. The first spin goes to slot 5, which has
    // no prize: it counts, so five spins are left, but nothing is granted.
    wheel({{"Gold", 100, 1}, {"Hint", 1, 1}}, {0, 1, 2, 3, 4, 5});
    UI_LuckyDraw* panel = openWheel();
    spin(panel);
    settle();
    EXPECT_EQ(total(), 0);
    EXPECT_EQ(lucky().index, 5);
    EXPECT_EQ(panel->getUIState(), UIState::Idle);
}

// The wheel is written once, when the panel closes, and not at each landing.
TEST_F(LuckyWheel, RecordIsSavedAsThePanelLeaves) {
    TempDir dir;
    RecordingStore store(dir.file("save.store"));
    data()->setSaveStore(&store);
    wheel(standard(), {0, 1, 2, 3, 4, 5});
    UI_LuckyDraw* panel = openWheel();
    // Holds the panel beyond its closing, so that the pointer is still valid when the stack is
    // searched for it below.
    const engine::RefPtr<UI_LuckyDraw> keep(panel);
    spin(panel);
    settle();
    // Counts the writes of the wheel's record alone; other records may be saved in between.
    auto savedWheel = [&store] {
        int n = 0;
        for (const std::string& op : store.ops()) n += op == "set lucky_draw";
        return n;
    };
    EXPECT_EQ(savedWheel(), 0) << "spins change the record in memory only";
    tapNode(find(panel, "ExitBtn"));
    // The exit runs over several frames, and the save belongs to it.
    frames(40);
    EXPECT_FALSE(stacked(panel));
    EXPECT_EQ(savedWheel(), 1);
    zone::Lucky read;
    // Read back with the game's own parser, so the check covers the text that was written and not
    // just the fact of a write.
    ASSERT_EQ(JsonTool::formatLucky(read, store.value("lucky_draw")), JsonTool::kSuccess);
    EXPECT_EQ(read.index, 5);
    EXPECT_EQ(read.muls, lucky().muls);
    // The store is local to this test, so the data must let go of it before it is destroyed.
    data()->setSaveStore(nullptr);
}

} // namespace

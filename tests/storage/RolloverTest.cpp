// Timers on the 0.1 s tick and the day rollover against the wall clock.
#include <string>

#include "tests/support/SaveKit.h"
#include "core/DateTime.h"
#include "storage/CState.h"

namespace {

// Moves the pinned clock and then restarts, resumes or ticks. The first two read the clock; ticks
// add to the timers' own counts.
class RolloverTest : public SaveTest {
protected:
    // The items whose free uses a new play day fills up again.
    static constexpr ItemID kBoosters[] = {ItemID::AddGrid, ItemID::Undo, ItemID::Refresh, ItemID::Hint};

    // A first start at `t`, then a second at `later`.
    void twoStarts(long t, long later) {
        // The clock must be set before loading, because the first load takes its time as the
        // stored system time, against which the second start is compared.
        clock.set(t);
        fresh();
        load();
        // Values to recognise later: a rollover clears the 7 to 0, and level 12 is what the
        // player's attr is worked out from on the new day.
        data()->getPlayer().pass_level = 7;
        data()->getPlayer().level = 12;
        // Three of the five free uses go, so 2 are left without a rollover and 5 are there after
        // one.
        for (ItemID id : kBoosters) data()->useFreeItem(id, 3);
        // The two player fields were changed in memory only, and the restart would lose them
        // without this save. Items are not among the records it writes.
        data()->onSave();
        clock.set(later);
        restart();
    }
};

TEST_F(RolloverTest, TheFirstStartGivesFreeUsesButNoPlayDay) {
    const long now = clock.now();
    load();
    const zone::Player& p = data()->getPlayer();
    // A first start has no earlier date to compare with, so it does not count as a play day and
    // the task stays Locked.
    EXPECT_EQ(p.day, 0);
    EXPECT_EQ(p.free_pass, 2);
    EXPECT_EQ(p.free_gold, 2);
    EXPECT_EQ(p.attr, 0);
    EXPECT_EQ(data()->getFreeItemAmount(ItemID::AddGrid), 5);
    EXPECT_EQ(data()->getTask().state, CState::Locked);
    EXPECT_EQ(data()->getSystime().current, static_cast<double>(now));
}

TEST_F(RolloverTest, ANewLocalDateStartsThePlayDay) {
    const auto L = &PinnedClock::local;
    const struct {
        const char* what;
        long first, second;
        // The date decides, not the time passed: two minutes over midnight count, almost sixteen
        // hours within one date do not. In the autumn case 2:30 comes twice; the second value
        // takes the earlier one and adds 7200 s, which is one hour after the first start and still
        // the same date.
        bool rollover;
    } cases[] = {
        {"next day", L(2026, 6, 15, 12, 0, 0, -1), L(2026, 6, 16, 9, 0, 0, -1), true},
        {"same day", L(2026, 6, 15, 8, 0, 0, -1), L(2026, 6, 15, 23, 59, 0, -1), false},
        {"over the year end", L(2026, 12, 31, 23, 59, 0, -1), L(2027, 1, 1, 0, 1, 0, -1), true},
        {"over the spring night", L(2026, 3, 28, 23, 30, 0, -1), L(2026, 3, 29, 0, 30, 0, -1), true},
        {"an hour on the autumn night", L(2026, 10, 25, 2, 30, 0, 0), L(2026, 10, 25, 2, 30, 0, 1) + 7200, false},
        {"clock set back", L(2026, 6, 15, 12, 0, 0, -1), L(2026, 6, 12, 12, 0, 0, -1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without an empty store the records of the previous case would be loaded, and its last
        // time would be the one compared with.
        wipeStore();
        twoStarts(c.first, c.second);
        const zone::Player& p = data()->getPlayer();
        EXPECT_EQ(p.day, c.rollover ? 1 : 0);
        EXPECT_EQ(p.pass_level, c.rollover ? 0 : 7);
        // The attr stays 0 until the first rollover sets it.
        EXPECT_EQ(p.attr, c.rollover ? 2 : 0);
        for (ItemID id : kBoosters) EXPECT_EQ(data()->getFreeItemAmount(id), c.rollover ? 5 : 2) << itemName(id);
        EXPECT_EQ(data()->getTask().state, c.rollover ? CState::New : CState::Locked);
        EXPECT_EQ(data()->getTask().id, 0);
        // The stored time follows the clock in every case, also backwards. The next test depends
        // on that.
        EXPECT_EQ(data()->getSystime().current, static_cast<double>(c.second));
    }
}

TEST_F(RolloverTest, AfterTheClockWasSetBackTheNextDayCountsFromTheEarlierDate) {
    const auto L = &PinnedClock::local;
    // The restart moves the stored date from 15 back to 12 June without counting a day.
    twoStarts(L(2026, 6, 15, 12, 0, 0, -1), L(2026, 6, 12, 12, 0, 0, -1));
    EXPECT_EQ(data()->getPlayDay(), 0);
    // Five seconds into 13 June: earlier than the first start, but later than the stored 12 June,
    // so resuming counts a day.
    clock.set(L(2026, 6, 13, 0, 0, 5, -1));
    data()->onResume();
    EXPECT_EQ(data()->getPlayDay(), 1);
    EXPECT_EQ(data()->getTask().state, CState::New);
    // A band once set stays.
    data()->getPlayer().level = 60;
    clock.advance(86400);
    data()->onResume();
    EXPECT_EQ(data()->getPlayDay(), 2);
    // The level is now 60, and a second rollover has passed, yet the attr keeps the 2 it got at
    // level 12.
    EXPECT_EQ(data()->getPlayerAttr(), 2);
}

TEST_F(RolloverTest, TheSupplyBoxIsReadyAfterItsPeriodOfTicks) {
    load();
    // A reference to the live record, so the checks below see each tick and each reset.
    const zone::Timer& s = data()->getSupply();
    ASSERT_EQ(s.state, CState::Active);
    ASSERT_EQ(s.end - s.current, 180.0);
    // At 0.1 s a tick this is 178 s, which leaves 2 s of the 180. Checking well before and at the
    // end keeps rounding of the steps out of the result.
    tick(1780);
    EXPECT_EQ(s.state, CState::Active);
    tick(20);
    EXPECT_EQ(s.state, CState::Complete);
    // Once Complete, the box already has its next full period ahead: the end lies 180 s past the
    // count again. The casts drop the fraction left by the ticks.
    EXPECT_EQ(static_cast<long>(s.end - s.current), 180);
    // The wall clock is not read on the tick.
    EXPECT_EQ(static_cast<long>(s.current), clock.now() + 179);

    // A start time of 0 stands for the clock's present time, while the 1000 further down is taken
    // as given.
    data()->resetSupply(CState::Active, 0);
    EXPECT_EQ(s.state, CState::Active);
    EXPECT_EQ(s.current, static_cast<double>(clock.now()));
    EXPECT_EQ(s.end - s.current, 180.0);
    // The period depends on the levels passed: 180 s with none, 360 s with 15.
    data()->getPlayer().pass_level = 15;
    data()->resetSupply(CState::Active, 1000);
    EXPECT_EQ(s.end - s.current, 360.0);
    EXPECT_EQ(s.current, 1000.0);
}

TEST_F(RolloverTest, RecordsRenewOnTheTickAtTheirMidnight) {
    const auto L = &PinnedClock::local;
    // The start a day earlier makes the second one a rollover, which takes the task out of Locked.
    // It then stands 60 s before midnight.
    twoStarts(L(2026, 6, 14, 12, 0, 0, -1), L(2026, 6, 15, 23, 59, 0, -1));
    const long midnight = L(2026, 6, 16, 0, 0, 0, -1);
    ASSERT_TRUE(data()->haveTask());
    data()->resetLucky(CState::Active, clock.now());
    data()->resetChallenge(CState::Active, clock.now());
    // The challenge is Active before and after its renewal, so this 3 going back to 0 is what
    // shows that it was renewed.
    data()->getChallenge().next = 3;
    ASSERT_EQ(data()->taskTimer().end, static_cast<double>(midnight));

    // 59 s bring the timers to one second before midnight, and the next 20 ticks carry them over
    // it. The pinned clock stays at 23:59 throughout.
    tick(590);
    EXPECT_EQ(data()->getTask().state, CState::Active);
    EXPECT_EQ(data()->getLucky().state, CState::Active);
    tick(20);
    EXPECT_EQ(data()->getTask().state, CState::New);
    // The renewal moves on from set 0 to the next one.
    EXPECT_EQ(data()->getTask().id, 1);
    EXPECT_EQ(data()->getLucky().state, CState::New);
    EXPECT_EQ(data()->getLucky().index, 6);
    EXPECT_EQ(data()->getChallenge().state, CState::Active);
    EXPECT_EQ(data()->getChallenge().next, 0);
    // The new period runs from the timer's own count to the next midnight.
    EXPECT_EQ(data()->taskTimer().current, static_cast<double>(midnight));
    EXPECT_EQ(data()->taskTimer().end, static_cast<double>(L(2026, 6, 17, 0, 0, 0, -1)));
}

TEST_F(RolloverTest, EveryRunningStateRenewsOnTheTick) {
    const auto L = &PinnedClock::local;
    const long evening = L(2026, 6, 15, 23, 59, 0, -1);
    const double nextEnd = static_cast<double>(L(2026, 6, 17, 0, 0, 0, -1));
    using Timer = const zone::Timer& (*)(StorageData&);
    using State = int (*)(StorageData&);
    // Lambdas without captures convert to plain function pointers, so the table can hold one
    // getter for the timer and one for the state of each record.
    const Timer wheelTimer = [](StorageData& d) -> const zone::Timer& { return d.getLucky().timer; };
    const State wheelState = [](StorageData& d) { return d.getLucky().state; };
    const Timer taskTimer = [](StorageData& d) -> const zone::Timer& { return d.getTask().timer; };
    const State taskState = [](StorageData& d) { return d.getTask().state; };
    const Timer challengeTimer = [](StorageData& d) -> const zone::Timer& { return d.getChallenge().timer; };
    const State challengeState = [](StorageData& d) { return d.getChallenge().state; };
    const struct {
        const char* what;
        void (StorageData::*reset)(int, long);
        // The state the record is put in, and the one it must have after midnight: New for wheel
        // and task, Active for the challenge.
        int state, renewed;
        Timer timer;
        State stateOf;
    } rows[] = {
        {"wheel Active", &StorageData::resetLucky, CState::Active, CState::New, wheelTimer, wheelState},
        {"wheel Complete", &StorageData::resetLucky, CState::Complete, CState::New, wheelTimer, wheelState},
        {"wheel New", &StorageData::resetLucky, CState::New, CState::New, wheelTimer, wheelState},
        {"task Active", &StorageData::resetTask, CState::Active, CState::New, taskTimer, taskState},
        {"task Complete", &StorageData::resetTask, CState::Complete, CState::New, taskTimer, taskState},
        {"challenge New", &StorageData::resetChallenge, CState::New, CState::Active, challengeTimer, challengeState},
        {"challenge Active", &StorageData::resetChallenge, CState::Active, CState::Active, challengeTimer,
         challengeState},
    };
    // One load serves all rows, because each row resets its own record to 23:59 before it ticks.
    load();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        (data()->*row.reset)(row.state, evening);
        tick(590);
        EXPECT_EQ(row.stateOf(*data()), row.state);
        // Until midnight the end is still that of 15 June's period. Since some rows keep their
        // state when renewed, the move of the end by a day is the proof.
        EXPECT_LT(row.timer(*data()).end, nextEnd);
        tick(20);
        EXPECT_EQ(row.stateOf(*data()), row.renewed);
        EXPECT_EQ(row.timer(*data()).end, nextEnd);
    }
}

TEST_F(RolloverTest, FinishedRecordsRenewOnlyWhenBroughtToTheWallClock) {
    const auto L = &PinnedClock::local;
    twoStarts(L(2026, 6, 14, 12, 0, 0, -1), L(2026, 6, 15, 23, 59, 0, -1));
    data()->resetChallenge(CState::Active, clock.now());
    // A Complete challenge waits, although a Complete wheel or task renews on the tick. For the
    // task it is Finished that waits.
    data()->updateChallengeState(CState::Complete);
    data()->getTask().state = CState::Finished;
    // 70 s, so the count of ticks passes midnight by ten seconds and still nothing renews.
    tick(700);
    EXPECT_EQ(data()->getChallenge().state, CState::Complete);
    EXPECT_EQ(data()->getTask().state, CState::Finished);

    clock.set(L(2026, 6, 16, 0, 1, 0, -1));
    data()->onResume();
    EXPECT_EQ(data()->getChallenge().state, CState::Active);
    EXPECT_EQ(data()->getTask().state, CState::New);
    EXPECT_EQ(data()->getTask().id, 1);
    // One day came from the second start and one from this resume.
    EXPECT_EQ(data()->getPlayDay(), 2);
    // Resuming brings the supply timer to the wall clock; the tick finds it run out.
    EXPECT_EQ(data()->getSupply().current, static_cast<double>(clock.now()));
    data()->onUpdate(0.1f);
    EXPECT_EQ(data()->getSupply().state, CState::Complete);
}

TEST_F(RolloverTest, TheDayStatisticsResetThePassedLevels) {
    load();
    data()->getPlayer().pass_level = 9;
    data()->getPlayer().day = 31;
    data()->statsDay();
    EXPECT_EQ(data()->getPlayer().pass_level, 0);
    zone::Timer t;
    // Two hours apart but on either side of the year end: the count of days goes by calendar
    // dates, so it is 1.
    t.current = static_cast<double>(PinnedClock::local(2026, 12, 31, 23, 0, 0, -1));
    t.end = static_cast<double>(PinnedClock::local(2027, 1, 1, 1, 0, 0, -1));
    EXPECT_TRUE(StorageData::isNewDay(t));
    EXPECT_EQ(StorageData::pastDay(t), 1);
    // No calendar date can be made from such a number, and the answer is then that no new day has
    // come.
    t.end = 1e300;
    EXPECT_FALSE(StorageData::isNewDay(t));
}

TEST_F(RolloverTest, TheSeasonalEventStaysEmptyUnlessStarted) {
    load();
    EXPECT_EQ(data()->getChristmas().state, CState::None);
    EXPECT_FALSE(data()->isXmasMusic());
    EXPECT_FALSE(data()->haveChristmas());
    // -2 says that there is nothing to receive, while -1 is the free reward, so neither may be
    // used as a position in the list.
    EXPECT_EQ(data()->findChristmas(), -2);
    EXPECT_FALSE(data()->receiveChristmas(-1));

    // Started by hand on 22 December: a free reward, then day rewards by levels won.
    data()->initChristmas();
    EXPECT_EQ(data()->getChristmas().state, CState::Locked);
    // The day before the event opens, an update leaves it Locked.
    data()->updateChristmas(PinnedClock::local(2026, 12, 21, 12, 0, 0, -1));
    EXPECT_EQ(data()->getChristmas().state, CState::Locked);
    const long start = PinnedClock::local(2026, 12, 22, 12, 0, 0, -1);
    data()->updateChristmas(start);
    const zone::ChristmasEvent& e = data()->getChristmas();
    EXPECT_EQ(e.state, CState::New);
    // Midnight at the start of 11 January, twenty days after the start of 22 December. The hour of
    // the first update does not shift it.
    EXPECT_EQ(e.timer.end, static_cast<double>(PinnedClock::local(2027, 1, 11, 0, 0, 0, -1)));
    EXPECT_TRUE(data()->haveChristmas());
    EXPECT_TRUE(data()->isXmasMusic());
    EXPECT_EQ(data()->findChristmas(), -1);
    EXPECT_TRUE(data()->receiveChristmas(-1));
    // A reward can be received once, and 99 names none; both are refused and leave nothing to
    // find.
    EXPECT_FALSE(data()->receiveChristmas(-1));
    EXPECT_FALSE(data()->receiveChristmas(99));
    EXPECT_EQ(data()->findChristmas(), -2);
    // The shipped event lists no day rewards.
    EXPECT_FALSE(data()->recordChristmas());
}

TEST_F(RolloverTest, TimerHelpersAndTheTaskWait) {
    load();
    zone::Timer t;
    StorageData::resetTimer(t, CState::Active, 600, 0);
    EXPECT_EQ(t.start, static_cast<double>(clock.now()));
    EXPECT_EQ(t.end - t.current, 600.0);
    // With state None the period of 600 s is ignored and the end is cleared.
    StorageData::resetTimer(t, CState::None, 600, 5);
    EXPECT_EQ(t.end, 0.0);
    EXPECT_EQ(t.state, CState::None);
    // Puts even the Locked task of a first start into Cooldown, with 600 s to run.
    data()->doTaskWait();
    EXPECT_EQ(data()->getTask().state, CState::Cooldown);
    EXPECT_EQ(data()->taskTimer().end - data()->taskTimer().current, 600.0);
    EXPECT_EQ(data()->getIntStorage(StorageType::Player, 4), 4);
    EXPECT_EQ(data()->getStorageKey(StorageType::Supply), "supply_box");
    // A number outside the storage types gets no key, and without a key nothing is written.
    EXPECT_EQ(data()->getStorageKey(static_cast<StorageType>(40)), "");
}

} // namespace

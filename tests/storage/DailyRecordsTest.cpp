// Daily task, lucky wheel and challenge records.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/support/SaveKit.h"
#include "core/DateTime.h"
#include "platform/base/Random.h"
#include "storage/CState.h"

namespace {

// Every test starts with the records already loaded. A test that needs particular stored data
// presets it and calls restart() to load again.
class DailyRecordsTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        load();
    }
};

TEST_F(DailyRecordsTest, ANewTaskSetStartsFromTheShippedTargets) {
    const long now = clock.now();
    // Set to 4 so the 0 expected below proves that Unlocked starts over from the first set; the
    // renewals with New further down go on to the next one instead.
    data()->getTask().id = 4;
    data()->resetTask(CState::Unlocked, now);
    const zone::DailyTask& t = data()->getTask();
    EXPECT_EQ(t.state, CState::New);
    EXPECT_EQ(t.id, 0);
    EXPECT_EQ(t.index, 0);
    EXPECT_EQ(t.amount, 0);
    // The sum of the three stage targets, 5 + 10 + 15.
    EXPECT_EQ(t.target, 30);
    ASSERT_EQ(t.infos.size(), 3u);
    for (const auto& s : t.infos) {
        EXPECT_EQ(s.id, 0);
        EXPECT_EQ(s.state, CState::Active);
        EXPECT_EQ(s.amount, 0);
    }
    EXPECT_EQ(t.timer.current, static_cast<double>(now));
    // The set runs out at the midnight after the time passed in.
    EXPECT_EQ(t.timer.end, static_cast<double>(DateTime::NextMidnight(now)));

    // Each renewal moves to the next set, 6 back to 0.
    for (int expected : {1, 2, 3, 4, 5, 6, 0, 1}) {
        data()->resetTask(CState::New, now);
        EXPECT_EQ(data()->getTask().id, expected);
        EXPECT_EQ(data()->getTask().state, CState::New);
    }
}

// Follows one task from New to Finished, so each block depends on the state the previous one left.
TEST_F(DailyRecordsTest, ProgressOverflowsIntoTheNextStages) {
    data()->resetTask(CState::Unlocked, clock.now()); // targets 5, 10, 15
    zone::DailyTask& t = data()->getTask();
    data()->collectTask(3, CState::Active);
    EXPECT_EQ(t.amount, 0) << "only an Active task takes progress";
    // Turns the New task Active and reports true just once. Without this call the progress below
    // would be ignored, as the 3 above were.
    ASSERT_TRUE(data()->haveTask());
    EXPECT_FALSE(data()->haveTask());
    EXPECT_EQ(data()->findTask(), -1);

    // Cleared so that the list holds only what the next call writes: one record and one flush,
    // even though two stages change.
    store().clearOps();
    // Five of the 7 fill the first stage and the other 2 go to the second, whose target is 10,
    // hence 20 percent.
    data()->collectTask(7, CState::Active);
    EXPECT_EQ(store().ops(), (std::vector<std::string>{"set daily_task", "flush"}));
    EXPECT_EQ(t.infos[0].state, CState::Complete);
    EXPECT_EQ(t.infos[0].amount, 5);
    EXPECT_EQ(t.infos[0].percent, 100);
    EXPECT_EQ(t.infos[1].state, CState::New);
    EXPECT_EQ(t.infos[1].amount, 2);
    EXPECT_EQ(t.infos[1].percent, 20);
    EXPECT_EQ(t.index, 1);
    EXPECT_EQ(t.amount, 7);
    EXPECT_EQ(data()->findTask(), 0);

    // The success panel's ring: the New stage turns Active and is the one to move.
    EXPECT_EQ(data()->findRunningTask(), &t.infos[0]);
    t.infos[0].shown = 100;
    EXPECT_EQ(data()->findRunningTask(), &t.infos[1]);
    EXPECT_EQ(t.infos[1].state, CState::Active);

    // The second stage needs 8 more, leaving 32, of which the third takes 15. The remaining 17
    // count only in the task's own amount, 7 + 40 = 47.
    data()->collectTask(40, CState::Active);
    EXPECT_EQ(t.infos[1].state, CState::Complete);
    EXPECT_EQ(t.infos[2].state, CState::Complete);
    EXPECT_EQ(t.infos[2].amount, 15);
    EXPECT_EQ(t.index, 2);
    EXPECT_EQ(t.state, CState::Complete);
    // The task's amount keeps what was added beyond its target.
    EXPECT_EQ(t.amount, 47);
    data()->collectTask(5, CState::Active);
    EXPECT_EQ(t.amount, 47);

    // Rewards: a stage outside the task changes nothing; the last one finishes it.
    const std::string before = store().value("daily_task");
    data()->receiveTask(3);
    data()->receiveTask(-1);
    EXPECT_EQ(store().value("daily_task"), before);
    data()->receiveTask(0);
    EXPECT_EQ(t.infos[0].state, CState::Opened);
    EXPECT_EQ(t.state, CState::Complete);
    // Taking the last stage's reward finishes the task even though stage 1 was never collected,
    // and a finished task has no reward left to find.
    data()->receiveTask(2);
    EXPECT_EQ(t.state, CState::Finished);
    EXPECT_EQ(data()->findTask(), -1);
}

TEST_F(DailyRecordsTest, AFullStageMarksTheNextNewEvenWithNothingLeftOver) {
    data()->resetTask(CState::Unlocked, clock.now());
    // Called for its effect: it makes the task Active so that it takes progress.
    data()->haveTask();
    data()->collectTask(5, CState::Active);
    const zone::DailyTask& t = data()->getTask();
    EXPECT_EQ(t.infos[0].state, CState::Complete);
    EXPECT_EQ(t.infos[1].state, CState::New);
    EXPECT_EQ(t.infos[1].amount, 0);
    EXPECT_EQ(t.infos[1].percent, 0);
    // A stored stage index past the stages is never followed.
    data()->getTask().index = 9;
    data()->collectTask(5, CState::Active);
    EXPECT_EQ(data()->currentTaskInfo(), nullptr);
}

TEST_F(DailyRecordsTest, AnActiveTaskLoadsWithItsPercentShown) {
    // Covers three percent cases: 2 of 3 rounds down to 66, a target of 0 gives 0 with no
    // division, and an amount far above its target is held at 100. The last is large enough that
    // multiplying it by 100 would overflow a 32-bit integer. The end time lies an hour ahead, so
    // the set has not run out when it loads.
    store().preset("daily_task", R"({"state":1,"id":0,"index":0,"infos":[{"id":0,"state":1,"target":3,"amount":2},)"
                                 R"({"id":0,"state":1,"target":0,"amount":0},{"id":0,"state":1,"target":1,"amount":2000000000}],)"
                                 R"("timer":{"state":-1,"start":0.0,"current":0.0,"end":)" +
                                     std::to_string(clock.now() + 3600) + ".0}}");
    restart();
    const zone::DailyTask& t = data()->getTask();
    ASSERT_EQ(t.infos.size(), 3u);
    EXPECT_EQ(t.infos[0].percent, 66);
    EXPECT_EQ(t.infos[0].shown, 66);
    EXPECT_EQ(t.infos[1].percent, 0);
    EXPECT_EQ(t.infos[2].percent, 100);
}

// A renewal deals six spins: one 6, one 7 and four values from 0 to 5, in shuffled order. These
// rules must hold in every round, whatever the seed yields.
TEST_F(DailyRecordsTest, TheWheelRenewsSixSpinsOverTheShippedPrizes) {
    engine::Random::srand(11);
    zone::Lucky& w = data()->getLucky();
    for (int round = 0; round < 50; ++round) {
        data()->resetLucky(CState::New, clock.now());
        ASSERT_EQ(w.randoms.size(), 6u);
        // A copy, so sorting does not disturb the order the wheel will use.
        std::vector<int> sorted = w.randoms;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::count(sorted.begin(), sorted.end(), 6), 1);
        EXPECT_EQ(std::count(sorted.begin(), sorted.end(), 7), 1);
        EXPECT_EQ(std::count_if(sorted.begin(), sorted.end(), [](int s) { return s >= 0 && s <= 5; }), 4);
    }
    EXPECT_EQ(w.index, 6);
    EXPECT_EQ(w.state, CState::New);
    ASSERT_EQ(w.items.size(), 6u);
    EXPECT_EQ(w.items[0].id, "Gold");
    EXPECT_EQ(w.items[0].amount, 100);

    // Prizes keep their state; multipliers go back to 1; a damaged list length is mended.
    w.items[1].state = CState::Opened;
    w.items[1].amount = 77;
    w.muls = {5};
    data()->resetLucky(CState::New, clock.now());
    EXPECT_EQ(w.items[1].state, CState::Opened);
    EXPECT_EQ(w.items[1].amount, 1);
    EXPECT_EQ(w.muls, std::vector<int>(6, 1));
    EXPECT_EQ(w.items.size(), 6u);

    EXPECT_TRUE(data()->haveLucky());
    EXPECT_FALSE(data()->haveLucky());
    // Eight spins against the six available: the counter has to stop at 0 and not go negative.
    for (int i = 0; i < 8; ++i) data()->doSpin();
    EXPECT_EQ(w.index, 0);
}

TEST_F(DailyRecordsTest, TheWheelShuffleUsesEveryOrder) {
    // The first slot takes each of 6, 7 and a prize over many renewals.
    std::set<int> firsts;
    for (int i = 0; i < 200; ++i) {
        data()->resetLucky(CState::New, clock.now());
        // Every prize value is folded into 0, leaving three possible outcomes. In a fair shuffle 6
        // leads one time in six, so missing it in 200 renewals is practically impossible.
        firsts.insert(data()->getLucky().randoms.front() >= 6 ? data()->getLucky().randoms.front() : 0);
    }
    EXPECT_EQ(firsts, (std::set<int>{0, 6, 7}));
}

// Chances are measured over many draws. From no stages won to four, the share of three-stage draws
// rises from 0.33 to 0.53 and that of target 18 from 0.25 to 0.45.
TEST_F(DailyRecordsTest, ChallengeDrawsFollowTheStagesWon) {
    engine::Random::srand(3);
    zone::Challenge& c = data()->getChallenge();
    const struct {
        int index;
        double three, target18;
    } cases[] = {{0, 0.33, 0.25}, {4, 0.53, 0.45}};
    for (const auto& k : cases) {
        const int runs = 6000;
        int three = 0, stages = 0, eighteen = 0;
        std::set<int> targets;
        for (int i = 0; i < runs; ++i) {
            c.index = k.index;
            data()->randomChallenge();
            ASSERT_GE(c.infos.size(), 1u);
            ASSERT_LE(c.infos.size(), 3u);
            if (c.infos.size() == 3) ++three;
            std::set<int> ids;
            for (const auto& s : c.infos) {
                // insert reports false for a repeated id, so no stage may appear twice in one
                // draw. The range grows with the wins: 0 to 7 at index 0, 0 to 11 at index 4.
                EXPECT_TRUE(ids.insert(s.id).second);
                EXPECT_GE(s.id, 0);
                EXPECT_LE(s.id, k.index + 7);
                EXPECT_EQ(s.state, -1);
                EXPECT_EQ(s.amount, 0);
                targets.insert(s.target);
                ++stages;
                if (s.target == 18) ++eighteen;
            }
        }
        // The first share is per draw and the second per stage, hence the different divisors. With
        // 6000 runs the spread is below 0.007, well inside the tolerance.
        EXPECT_NEAR(three / double(runs), k.three, 0.025) << k.index;
        EXPECT_NEAR(eighteen / double(stages), k.target18, 0.025) << k.index;
        EXPECT_EQ(targets, (std::set<int>{9, 12, 15, 18})) << k.index;
    }
}

TEST_F(DailyRecordsTest, TheFifthWonStageCompletesTheChallenge) {
    data()->resetChallenge(CState::Active, clock.now());
    zone::Challenge& c = data()->getChallenge();
    for (int won = 1; won <= 5; ++won) {
        // The win is recorded before nextChallenge moves the index on. Clearing the log between
        // the two leaves only the writes of nextChallenge to be compared.
        data()->successChallenge();
        store().clearOps();
        data()->nextChallenge();
        EXPECT_EQ(store().ops(), (std::vector<std::string>{"set challenge", "flush"}));
        EXPECT_EQ(c.index, won);
        EXPECT_EQ(c.state, won < 5 ? CState::Active : CState::Complete) << won;
    }
    // Nothing drawn at the end; the draw before it stays.
    EXPECT_FALSE(c.infos.empty());
    EXPECT_FALSE(data()->haveChallenge());
    // A further win after completion must not push next past 5.
    data()->successChallenge();
    EXPECT_EQ(c.next, 5);
    data()->updateChallengeState(CState::Locked);
    EXPECT_TRUE(data()->isChallengeLocked());
}

} // namespace

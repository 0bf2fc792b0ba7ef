// The success panel of a won level: the multiplier draw, what the win brings
// to the daily task, the stars, the star-reward finger and the task ring
// played out on the clock, and the level gold granted once whichever way
// the player leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/scene/ProgressTimer.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "storage/CState.h"
#include "tests/support/LevelPanelKit.h"

namespace {

constexpr int kTarget = 1000;

class SuccessPanel : public LevelPanelTest {
protected:
    void SetUp() override {
        LevelPanelTest::SetUp();
        // No daily task and a far star stage unless a test sets them.
        data()->getTask().state = CState::Locked;
        if (zone::StarReward* stage = data()->currentStarReward()) {
            stage->state = CState::Active;
            stage->amount = 0;
            stage->target = 1000;
        }
    }

    // Level `level` won with `score` of 1000 points; the panel once it has entered.
    UI_Success* win(int score, int level = 5) {
        play(level);
        game()->setTargetScore(kTarget);
        if (score > 0) game()->addScoreEffect(score, 1.5f, engine::Vec2::ZERO, "show", "font/lv.fnt");
        game()->setState(game::GotoSuc);
        return topAs<UI_Success>(20);
    }
    // Frames until the panel is done playing the win out (or has left).
    static void settle(UI_Success* panel) {
        for (int i = 0; i < 900 && stacked(panel) && panel->getSucState() != UI_Success::Done; ++i) frames(1);
    }
    static void setTask(int id, int state = CState::Active) {
        zone::DailyTask& task = data()->getTask();
        task.state = state;
        task.id = id;
        task.index = 0;
        task.infos.assign(3, zone::TaskInfo());
        for (auto& info : task.infos) {
            info.target = 100000;
            info.state = CState::Active;
        }
        task.timer.current = 0;
        task.timer.end = 3600;
    }
};

// The draw's percent in single precision and the multiplier table at each
// border, with the largest rand() rounding up to 100.
TEST(SuccessMultiplier, TableAtEveryBorder) {
    const std::vector<std::pair<int, int>> rows = {{0, 10}, {39, 10}, {40, 5}, {59, 5}, {60, 4},
                                                   {79, 4}, {80, 3}, {89, 3}, {90, 2}, {99, 2}};
    for (const auto& [percent, multiple] : rows) EXPECT_EQ(UI_Success::multipleFor(percent), multiple) << percent;
    EXPECT_EQ(UI_Success::drawPercent(0), 0);
    EXPECT_EQ(UI_Success::drawPercent(1073741824), 50);
    EXPECT_EQ(UI_Success::drawPercent(INT_MAX), 100);
    EXPECT_EQ(UI_Success::multipleFor(UI_Success::drawPercent(INT_MAX)), 2);
}

// What a win brings to the daily task, set by set, read off the panel
// after the stars: each set's rule, nothing for a task that is not Active.
struct GainCase {
    int set;
    int score;
    int state;
    int gain;
};

class TaskGain : public SuccessPanel, public testing::WithParamInterface<GainCase> {};

TEST_P(TaskGain, BySet) {
    const GainCase c = GetParam();
    setTask(c.set, c.state);
    UI_Success* panel = win(c.score);
    ASSERT_NE(panel, nullptr);
    settle(panel);
    EXPECT_EQ(panel->getTaskGain(), c.gain);
    EXPECT_EQ(panel->getStarEffects().size(), static_cast<std::size_t>(game()->getGameInfo().star));
    EXPECT_EQ(panel->getGold(), game()->getGameInfo().star * UI_Success::kGoldPerStar);
    EXPECT_EQ(data()->getTask().infos[0].amount, c.state == CState::Active ? c.gain : 0) << "added to the stage";
    EXPECT_EQ(panel->getUIState(), UIState::Idle);
}

// 999 and 1000 of a 1000 target are both three stars, 700 two, 500 one,
// 100 none (no star shown, no gold).
INSTANTIATE_TEST_SUITE_P(
    SetsAndStates, TaskGain,
    testing::Values(GainCase{0, 999, CState::Active, 3}, GainCase{1, 999, CState::Active, 1},
                    GainCase{2, 999, CState::Active, 999}, GainCase{3, 999, CState::Active, 1},
                    GainCase{3, 500, CState::Active, 0}, GainCase{4, 999, CState::Active, 1},
                    GainCase{5, 999, CState::Active, 0}, GainCase{5, 1000, CState::Active, 1},
                    GainCase{6, 700, CState::Active, 20}, GainCase{4, 999, CState::Complete, 0},
                    GainCase{9, 999, CState::Active, 0}, GainCase{0, 100, CState::Active, 0}));

// A three-star win that fills a task stage and two star stages: the stars
// at their places one by one, one finger for both completed stages, and the
// ring going past the stage's 100 percent into the next with one reward
// sound, then the daily task panel; closing it leaves the panel idle.
TEST_F(SuccessPanel, ThreeStarWinFillsAStageAndCarriesOver) {
    probe(uiflag::Task, 6, 6, 0, 0);
    setTask(0);
    zone::DailyTask& task = data()->getTask();
    task.infos[0] = {0, 3, 2, CState::Active, 66, 66};
    task.infos[1] = {1, 4, 0, CState::Normal, 0, 0};
    zone::StarReward* stage = data()->currentStarReward();
    ASSERT_NE(stage, nullptr);
    stage->amount = stage->target - 1;
    ASSERT_GT(data()->getStarRewards().size(), 2u);
    data()->getStarRewards()[1].target = 1;
    data()->getStarRewards()[1].amount = 0;
    const int starsBefore = data()->starAmount();
    const int rewardSounds = playsOf(Sound::Reward);

    UI_Success* panel = win(kTarget);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getGold(), 15);
    tapOn(panel, "NextBtn");
    EXPECT_TRUE(stacked(panel)) << "no tap while the win plays out";

    std::vector<engine::Vec2> places;
    std::vector<int> ringShown;
    for (int i = 0; i < 900 && panel->getSucState() != UI_Success::TaskPanel; ++i) {
        frames(1);
        if (panel->getStarEffects().size() > places.size())
            places.push_back(panel->getStarEffects().back()->getPosition());
        if (panel->getSucState() != UI_Success::TaskRing || !panel->getTaskProgress()) continue;
        const int shown = static_cast<int>(panel->getTaskProgress()->getPercentage());
        if (ringShown.empty() || ringShown.back() != shown) ringShown.push_back(shown);
    }
    ASSERT_EQ(panel->getSucState(), UI_Success::TaskPanel);
    ASSERT_EQ(places.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(places[i].x, 175.0f + 150.0f * i);
        EXPECT_FLOAT_EQ(places[i].y, 540.0f);
    }
    EXPECT_EQ(data()->starAmount(), starsBefore + 3);
    EXPECT_NE(panel->getFinger(), nullptr);
    int fingers = 0;
    for (engine::Node* child : panel->getInfoPanel()->getChildren())
        if (child == panel->getFinger()) ++fingers;
    EXPECT_EQ(fingers, 1);
    EXPECT_EQ(data()->haveStarReward(), 2);

    // 66..100 a percent a frame on the filled stage, then the carried-over 2
    // of 4 from 1 to 50.
    ASSERT_EQ(ringShown.size(), 35u + 50u);
    EXPECT_EQ(ringShown.front(), 66);
    const auto full = std::find(ringShown.begin(), ringShown.end(), 100);
    ASSERT_NE(full, ringShown.end());
    EXPECT_EQ(*(full + 1), 1);
    EXPECT_EQ(ringShown.back(), 50);
    EXPECT_EQ(playsOf(Sound::Reward) - rewardSounds, 1);
    EXPECT_EQ(task.index, 1);

    UI_Base* taskPanel = manager()->getTopUI();
    ASSERT_NE(taskPanel, panel) << "the daily task panel is open";
    frames(10);
    backKey();
    frames(20);
    EXPECT_EQ(manager()->getTopUI(), panel);
    EXPECT_EQ(panel->getSucState(), UI_Success::Done);
    EXPECT_EQ(panel->getUIState(), UIState::Idle);
}

// A filled stage while the daily task panel cannot be opened: the panel
// goes on to its end state rather than waiting for a panel that never comes.
TEST_F(SuccessPanel, FilledStageWithoutATaskPanelStillEnds) {
    setTask(4);
    data()->getTask().infos[0].target = 1;
    UI_Success* panel = win(kTarget);
    ASSERT_NE(panel, nullptr);
    settle(panel);
    EXPECT_TRUE(panel->isStageFilled());
    EXPECT_EQ(panel->getSucState(), UI_Success::Done);
    EXPECT_EQ(panel->getUIState(), UIState::Idle);
}

// Every way out grants the level gold exactly once, and a second tap on a
// busy panel does nothing: Next, Home and back grant the 15 Gold of three
// stars; a watched video grants it times the multiplier and leaves a second
// later; a cancelled or failed one leaves the panel idle for Next or Home.
class SuccessWayOut : public SuccessPanel, public testing::WithParamInterface<std::string> {};

TEST_P(SuccessWayOut, GrantsTheGoldOnce) {
    const std::string way = GetParam();
    const int answer = way == "video1" ? 1 : way == "video2" ? 2 : way == "video0" ? 0 : -1;
    if (answer >= 0) host()->answerVideosWith(answer);
    UI_Success* panel = win(kTarget);
    ASSERT_NE(panel, nullptr);
    settle(panel);
    frames(130);  // Next has grown in
    ASSERT_EQ(panel->getUIState(), UIState::Idle);
    setGold(100);
    const int level = game()->getLevel();

    if (way == "back") {
        backKey();
        backKey();
    } else if (answer < 0) {
        tapOn(panel, way.c_str());
        tapOn(panel, way.c_str());
    } else {
        tapOn(panel, "VideoBtn");
        frames(2);
        tapOn(panel, "VideoBtn");
    }
    frames(2);
    if (answer == 0 || answer == 2) {
        EXPECT_EQ(panel->getUIState(), UIState::Idle);
        EXPECT_EQ(gold(), 100) << "nothing before a way out";
        tapOn(panel, answer == 2 ? "NextBtn" : "HomeBtn");
        tapOn(panel, "NextBtn");
    }
    const int granted = answer == 1 ? 15 * panel->getMultiple() : 15;
    EXPECT_EQ(gold(), 100 + granted);
    if (answer == 1) {
        frames(50);
        EXPECT_EQ(panel->getUIState(), UIState::Busy) << "leaves a second after the grant";
        backKey();
        frames(20);
        EXPECT_EQ(panel->getUIState(), UIState::Exit);
    }
    frames(60);
    EXPECT_EQ(gold(), 100 + granted);
    EXPECT_FALSE(stacked(panel));
    const bool home = way == "HomeBtn" || way == "back" || answer == 0;
    EXPECT_EQ(headingHome(), home);
    if (!home) {
        EXPECT_EQ(game()->getLevel(), level + 1) << "the screen read \"next\"";
    }
}

INSTANTIATE_TEST_SUITE_P(NextHomeBackVideo, SuccessWayOut,
                         testing::Values("NextBtn", "HomeBtn", "back", "video1", "video2", "video0"));

// Next goes to the home screen when the win unlocked level 13, or when the
// challenge is New: the gold once, the scene change, and "next" still
// handed to the screen as the panel exits.
class NextToMap : public SuccessPanel, public testing::WithParamInterface<bool> {};

TEST_P(NextToMap, GrantsOnceAndChangesScene) {
    const bool byChallenge = GetParam();
    data()->getPlayer().level = byChallenge ? 20 : 12;
    zone::Challenge& challenge = data()->getChallenge();
    challenge.state = byChallenge ? CState::New : CState::Locked;
    challenge.timer.current = 0;
    challenge.timer.end = 3600;  // not renewed meanwhile
    UI_Success* panel = win(kTarget, byChallenge ? 5 : 12);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isNextToMap());
    settle(panel);
    frames(130);
    setGold(0);
    const int level = game()->getLevel();
    tapOn(panel, "NextBtn");
    EXPECT_EQ(gold(), 15);
    EXPECT_TRUE(headingHome());
    EXPECT_EQ(game()->getLevel(), level + 1);
    frames(60);
    EXPECT_EQ(gold(), 15);
}

INSTANTIATE_TEST_SUITE_P(UnlockedThirteenOrChallengeNew, NextToMap, testing::Bool());

} // namespace

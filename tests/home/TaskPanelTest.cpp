// The daily task panel over the shipped layout: where its stage boxes stand,
// what "OperaBtn" does with and without a complete stage, the box and the
// button after a reward box closes, and the panel closing itself once every
// stage reward is taken. Records without stages or with damaged sums stay
// drawable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DateTime.h"
#include "home/UI_Task.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalAnimationState.h"
#include "platform/ui/LoadingBar.h"
#include "storage/CState.h"
#include "tests/support/HomePanelKit.h"

namespace {

namespace sk = engine::skeletal;
using homekit::HomePanelTest;

// Builds a daily task record, opens the task panel over it and compares boxes, bar, texts and
// button behaviour with that record. The record must be complete, damage included, before the
// panel opens. Claims run through a reward box stacked on top: the panel stays covered until that
// box has left, then shows the opened stage or, after the last one, closes itself. Frame counts
// place the checks inside or after these waits, so changing a delay or a clip in the panels means
// changing them too.
class TaskPanel : public HomePanelTest {
protected:
    void SetUp() override {
        HomePanelTest::SetUp();
        manager()->registerUI(uiflag::Task, [](const std::string& n) -> UI_Base* { return UI_Task::create(n); });
    }
    // An Active task of set 4 whose stages have these targets and states,
    // index on the first stage not yet filled.
    void task(const std::vector<int>& targets, const std::vector<int>& states = {}) {
        zone::DailyTask& t = data()->getTask();
        t = zone::DailyTask();
        t.state = CState::Active;
        t.id = 4;
        t.timer.current = static_cast<double>(clock.now());
        // 3725 s is 1 h 2 min 5 s, long enough that the task does not run out during a test.
        t.timer.end = static_cast<double>(clock.now() + 3725);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            zone::TaskInfo info;
            info.id = 4;
            info.target = targets[i];
            // Stages without a given state are Active. Those in any other state count as filled,
            // with their amount raised to the target.
            info.state = i < states.size() ? states[i] : CState::Active;
            if (info.state != CState::Active) info.amount = info.target;
            t.target += info.target;
            t.amount += info.amount;
            // Moves on once for each filled stage but stops at the last. Targets 5, 10, 15 with
            // the first Complete give target 30, amount 5 and index 1; with all three filled the
            // index stays 2. The filled stages must come first for it to point at the next open
            // one.
            if (info.state != CState::Active && t.index + 1 < static_cast<int>(targets.size())) ++t.index;
            t.infos.push_back(info);
        }
    }
    UI_Task* openTask() {
        auto* panel = openFrom<UI_Task>(uiflag::Task);
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    static std::string clipOf(sk::ArmatureDisplay* box) {
        return box && box->getAnimation() ? box->getAnimation()->getLastAnimationName() : "<none>";
    }
    static float barOf(UI_Task* panel) {
        auto* bar = dynamic_cast<engine::ui::LoadingBar*>(find(panel, "Bar"));
        // -1 lies outside the percents a bar can show, so a missing bar fails the range checks
        // instead of passing as empty.
        return bar ? bar->getPercent() : -1;
    }
};

TEST_F(TaskPanel, BoxesStandWhereTheirStagesEndOnTheBar) {
    struct Case {
        const char* name;
        std::vector<int> targets;
        int recordTarget;  // -1: the sum of the stages
        // The values fit 120 + 494 * running sum / record target, cut to a whole number and held
        // at 614. For 5 10 15 the sums 5, 15 and 30 of 30 give 202, 367 and 614. With a target of
        // 10 the first is halfway at 367 and the others are held at the end; a target of 0 leaves
        // all at the start.
        std::vector<float> xs;
    } cases[] = {
        {"5 10 15", {5, 10, 15}, -1, {202, 367, 614}},
        {"1 1 1", {1, 1, 1}, -1, {284, 449, 614}},
        {"no stages", {}, -1, {}},
        {"damaged sum of 0", {5, 10, 15}, 0, {120, 120, 120}},
        {"damaged sum below the stages", {5, 10, 15}, 10, {367, 614, 614}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScene();
        manager()->registerUI(uiflag::Task, [](const std::string& n) -> UI_Base* { return UI_Task::create(n); });
        task(c.targets);
        if (c.recordTarget >= 0) data()->getTask().target = c.recordTarget;
        UI_Task* panel = openTask();
        ASSERT_NE(panel, nullptr);
        const auto& boxes = panel->getBoxes();
        ASSERT_EQ(boxes.size(), c.xs.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            ASSERT_NE(boxes[i], nullptr) << i;
            EXPECT_EQ(boxes[i]->getParent(), panel->getInfoPanel());
            EXPECT_FLOAT_EQ(boxes[i]->getPosition().x, c.xs[i]) << i;
            EXPECT_FLOAT_EQ(boxes[i]->getPosition().y, 450) << i;
            EXPECT_NEAR(boxes[i]->getScale(), 0.35f + 0.03f * static_cast<float>(i), 1e-5) << i;
            EXPECT_EQ(clipOf(boxes[i]), "idle") << i;
        }
        // The stages are all Active, so the amount is 0 and the case with target 0 asks for 0 of
        // 0. A percent that is not a number would fail both checks.
        EXPECT_GE(barOf(panel), 0);
        EXPECT_LE(barOf(panel), 100);
        EXPECT_EQ(textOf(find(panel, "Text")), "Continue");
        const zone::Timer& timer = data()->getTask().timer;
        // Worked out from the record as it is now, so seconds that passed since task() do not
        // matter; the next check allows fewer than 25 of them.
        EXPECT_EQ(textOf(find(panel, "Timer")), DateTime::FormatNormal(static_cast<long>(timer.end - timer.current)));
        EXPECT_GT(timer.end - timer.current, 3700);
    }
}

TEST_F(TaskPanel, TextsTellWhatIsLeftOfTheCurrentStage) {
    struct Case {
        const char* name;
        std::vector<int> states;
        int taskState;
        int index;  // -1: as the stages give it
        // What is left belongs to the current stage alone, and the number shown is the index plus
        // one: with targets 2, 3, 5 and the first filled, index 1 reads as 3 more for stage 2.
        const char* info;
    } cases[] = {
        {"first stage", {CState::Active, CState::Active, CState::Active}, CState::Active, -1, "Win 2 more levels (stage 1)"},
        {"second stage", {CState::Complete, CState::Active, CState::Active}, CState::Active, -1,
         "Win 3 more levels (stage 2)"},
        {"all filled", {CState::Complete, CState::Complete, CState::Complete}, CState::Complete, -1,
         "Task complete! Claim your reward."},
        // A damaged index has no stage to count: the layout's text stays.
        {"index past the stages", {CState::Active, CState::Active, CState::Active}, CState::Active, 7, ""},
        {"negative index", {CState::Active, CState::Active, CState::Active}, CState::Active, -5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScene();
        manager()->registerUI(uiflag::Task, [](const std::string& n) -> UI_Base* { return UI_Task::create(n); });
        task({2, 3, 5}, c.states);
        // task() leaves the record Active whatever its stages say, so the finished case has to set
        // this itself.
        data()->getTask().state = c.taskState;
        // -1 means keep the index task() worked out, which is why the negative case uses -5.
        if (c.index != -1) data()->getTask().index = c.index;
        UI_Task* panel = openTask();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(textOf(find(panel, "Name")), "Level Runner");
        EXPECT_EQ(textOf(find(panel, "Info")), c.info);
        EXPECT_EQ(frameOf(find(panel, "Icon")), "taskIcon(4).png");
        EXPECT_EQ(frameOf(find(panel, "SmallIcon")), "taskIcon(4).png");
    }
    // A task with no stage at all shows nothing done on its bar.
    freshScene();
    manager()->registerUI(uiflag::Task, [](const std::string& n) -> UI_Base* { return UI_Task::create(n); });
    task({});
    // 9 won out of a target of 0 must give an empty bar, not a full one or a division by zero.
    data()->getTask().amount = 9;
    UI_Task* empty = openTask();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(barOf(empty), 0);
    EXPECT_EQ(textOf(find(empty, "Info")), "");
}

TEST_F(TaskPanel, OperaButtonWithoutACompleteStageClosesThePanelAfterAPause) {
    task({5, 10, 15});
    UI_Task* panel = openTask();
    // Holds the panel through its removal from the stack, so the pointer is still valid in the
    // last check.
    const engine::RefPtr<UI_Task> keep(panel);
    tapNode(find(panel, "OperaBtn"));
    EXPECT_EQ(panel->getUIState(), UIState::Busy);
    frames(15);
    EXPECT_EQ(panel->getUIState(), UIState::Busy) << "still waiting at 0.25 s";
    EXPECT_FALSE(stacked(manager()->getUi(uiflag::RewardBox)));
    // The tap starts a pause that ends between 15 and 20 frames, about 0.25 to 0.33 s, and only
    // then does the panel begin to leave.
    frames(5);
    EXPECT_EQ(panel->getUIState(), UIState::Exit);
    frames(40);
    EXPECT_FALSE(stacked(panel));
}

TEST_F(TaskPanel, CompleteStageOpensItsRewardBoxAndTheBoxIsOpenedOnReturn) {
    task({5, 10, 15}, {CState::Complete, CState::Active, CState::Active});
    UI_Task* panel = openTask();
    ASSERT_EQ(clipOf(panel->getBoxes()[0]), "complete");
    EXPECT_EQ(textOf(find(panel, "Text")), "Claim");
    EXPECT_NEAR(barOf(panel), 5 * 100.0f / 30, 1e-4);

    tapNode(find(panel, "OperaBtn"));
    frames(30);
    auto* box = dynamic_cast<RewardBoxUI*>(manager()->getUi(uiflag::RewardBox));
    ASSERT_TRUE(stacked(box));
    // The kind is the index of the claimed stage: 0 here, 2 in the test of the last stage.
    EXPECT_EQ(box->getKind(), 0);
    EXPECT_EQ(box->getFromUI(), panel);
    EXPECT_EQ(box->getLocalZOrder(), 1001);
    // Covered, not closed: the box keeps the panel as its origin and hands control back when it
    // leaves.
    EXPECT_EQ(panel->getUIState(), UIState::Cover);

    frames(240);
    tapNode(find(box, "ReceiveBtn"));
    frames(40);
    EXPECT_FALSE(stacked(box));
    EXPECT_EQ(data()->getTask().infos[0].state, CState::Opened);
    sk::ArmatureDisplay* first = panel->getBoxes()[0];
    EXPECT_EQ(clipOf(first), "opened");
    ASSERT_NE(first->getAnimation()->getLastAnimationState(), nullptr);
    // One play only, so the opened box comes to rest instead of looping.
    EXPECT_EQ(first->getAnimation()->getLastAnimationState()->getPlayTimes(), 1);
    EXPECT_EQ(clipOf(panel->getBoxes()[1]), "idle");
    // The claimed stage was the only complete one, so the button goes back from "Claim".
    EXPECT_EQ(textOf(find(panel, "Text")), "Continue");
    EXPECT_TRUE(stacked(panel)) << "the task goes on";
}

TEST_F(TaskPanel, LastStageRewardTakenClosesThePanelOnceIdle) {
    task({5, 10, 15}, {CState::Opened, CState::Opened, CState::Complete});
    // Completes the record by hand, as all stages are filled but task() marks it Active.
    data()->getTask().state = CState::Complete;
    UI_Task* panel = openTask();
    const engine::RefPtr<UI_Task> keep(panel);
    EXPECT_EQ(clipOf(panel->getBoxes()[0]), "opened");
    tapNode(find(panel, "OperaBtn"));
    frames(30);
    auto* box = dynamic_cast<RewardBoxUI*>(manager()->getUi(uiflag::RewardBox));
    ASSERT_TRUE(stacked(box));
    EXPECT_EQ(box->getKind(), 2);
    frames(240);
    tapNode(find(box, "ReceiveBtn"));
    // Checked with no frames run in between: the record is finished by the tap itself, while the
    // panel waits for the box to go.
    EXPECT_EQ(data()->getTask().state, CState::Finished);
    EXPECT_TRUE(stacked(panel)) << "not while the box is still leaving";
    frames(40);
    ASSERT_FALSE(stacked(box));
    // The box is gone by now, and within these few frames the uncovered panel starts to leave by
    // itself, without another tap.
    frames(7);
    EXPECT_EQ(panel->getUIState(), UIState::Exit);
    frames(40);
    EXPECT_FALSE(stacked(panel));
    // Readable only because keep still holds the panel after its removal.
    EXPECT_TRUE(panel->getBoxes().empty()) << "boxes go with the panel";
}

} // namespace

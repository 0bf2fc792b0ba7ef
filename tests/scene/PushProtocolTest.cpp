// The push protocol: what an opener does while the panel it opened comes and
// goes, when each push happens and when the opener is shown again.
#include <gtest/gtest.h>

#include "tests/support/SceneTestKit.h"
#include "platform/ui/Button.h"

using namespace scenekit;

namespace {

constexpr UIFlag kA = 3;  // the opener
constexpr UIFlag kB = 9;  // the panel it opens

// One run of the table: the state the opener takes on, the mode of its push, whether the panels
// have clips, and the log expected. State and mode are plain numbers that the test casts to
// UIState and PushMode.
struct PushRow {
    int state;
    int mode;
    bool clips;
    // Panel events and "#" marks in the order they happen. In "# settled A9h B7" the numbers are
    // the panels' states, 3 entering, 4 exiting, 6 showing and 7 idle among them; "h" is an opener
    // in 9 that has become invisible, and "-" a panel no longer stacked. The number after "show:"
    // is the opener's state at that moment.
    std::vector<std::string> log;
};

// Builds names such as State4Mode1Clips. They have to differ from row to row and hold nothing but
// letters, digits and underscores, or the test framework rejects them.
std::string rowName(const ::testing::TestParamInfo<PushRow>& info) {
    return "State" + std::to_string(info.param.state) + "Mode" + std::to_string(info.param.mode) +
           (info.param.clips ? "Clips" : "NoClips");
}

// Clip lengths with clips: the opener's exit, hide and show 6 frames, both
// entries 10 frames; everything has ended within 40 frames.
const std::vector<std::string> kCoverClips = {"B in", "# now A1 B3", "B idle", "# settled A1 B7",
                                              "A show:6", "# back A6 B4", "B out", "# end A7 B-"};
// Differs from the log above in one place: the show comes after "# back", once the child's exit
// has ended, so the mark still finds the opener in 1.
const std::vector<std::string> kCoverClipsAfter = {"B in", "# now A1 B3", "B idle", "# settled A1 B7",
                                                   "# back A1 B4", "A show:6", "B out", "# end A7 B-"};
const std::vector<std::string> kIdleClips = {"B in", "# now A7 B3", "B idle", "# settled A7 B7",
                                             "A show:6", "# back A6 B4", "B out", "# end A7 B-"};
const std::vector<std::string> kIdleClipsAfter = {"B in", "# now A7 B3", "B idle", "# settled A7 B7",
                                                  "# back A7 B4", "A show:6", "B out", "# end A7 B-"};
// The opener is in 9 from the start but still visible at "now"; the "h" appears once the child's
// entry has ended.
const std::vector<std::string> kCoverHideClips = {"B in", "# now A9 B3", "B idle", "# settled A9h B7",
                                                  "A show:6", "# back A6 B4", "B out", "# end A7 B-"};
const std::vector<std::string> kCoverHideClipsAfter = {"B in", "# now A9 B3", "B idle", "# settled A9h B7",
                                                       "# back A9h B4", "A show:6", "B out", "# end A7 B-"};
// No show follows, because a handed-over child does not know its opener, which therefore still
// stands in 2 at the end.
const std::vector<std::string> kHandOverClips = {"B in", "# now A2 B3", "B idle", "# settled A2 B7",
                                                 "# back A2 B4", "B out", "# end A2 B-"};
// With nothing pushed the stack is empty once the opener is out, so the back key changes nothing.
const std::vector<std::string> kExitNothingClips = {"# now A4 B-", "A out", "# settled A- B-", "# back A- B-",
                                                    "# end A- B-"};
// Serves the rows with and without clips: the opener stands in 5 from the first mark to the last,
// and even the back key leaves it there.
const std::vector<std::string> kHideNothing = {"# now A5 B-", "# settled A5 B-", "# back A5 B-", "# end A5 B-"};

// A clip of no length ends within the call that starts it, so the child is idle before "now" and
// gone before "back". The opener is shown in 7, with no clip to wait for, and still before the
// child is out.
const std::vector<std::string> kCoverNoClips = {"B in", "B idle", "# now A1 B7", "# settled A1 B7",
                                                "A show:7", "B out", "# back A7 B-", "# end A7 B-"};
const std::vector<std::string> kIdleNoClips = {"B in", "B idle", "# now A7 B7", "# settled A7 B7",
                                               "A show:7", "B out", "# back A7 B-", "# end A7 B-"};
const std::vector<std::string> kCoverHideNoClips = {"B in", "B idle", "# now A9h B7", "# settled A9h B7",
                                                    "A show:7", "B out", "# back A7 B-", "# end A7 B-"};
const std::vector<std::string> kHandOverNoClips = {"B in", "B idle", "# now A2 B7", "# settled A2 B7",
                                                   "B out", "# back A2 B-", "# end A2 B-"};
// The opener leaves after the child is in and idle, so the stack is not empty in between.
const std::vector<std::string> kExitPushNoClips = {"B in", "B idle", "A out", "# now A- B7", "# settled A- B7",
                                                   "B out", "# back A- B-", "# end A- B-"};
const std::vector<std::string> kHidePushNoClips = {"B in", "B idle", "# now A5 B7", "# settled A5 B7",
                                                   "A show:7", "B out", "# back A7 B-", "# end A7 B-"};

// Six states times three modes, with and without clips. Without clips, start and end of an exit or
// hide coincide, so modes 1 and 2 share a log; with clips they part. For {4, 2, true} the child
// waits for the opener's 6 frame exit, so "now" finds A4 B-, and only then come "B in" and "A
// out".
const PushRow kRows[] = {
    // Cover: pushed at once with the opener as parent, which stays beneath in
    // 1; it is shown again as the child's exit starts (mode 0, 1) or ends (2).
    {1, 0, true, kCoverClips},
    {1, 1, true, kCoverClips},
    {1, 2, true, kCoverClipsAfter},
    {1, 0, false, kCoverNoClips},
    {1, 1, false, kCoverNoClips},
    {1, 2, false, kCoverNoClips},
    // Hand-over: pushed at once without a link; the opener stays in 2.
    {2, 0, true, kHandOverClips},
    {2, 1, true, kHandOverClips},
    {2, 2, true, kHandOverClips},
    {2, 0, false, kHandOverNoClips},
    {2, 1, false, kHandOverNoClips},
    {2, 2, false, kHandOverNoClips},
    // Exit: mode 0 opens nothing, 1 pushes as the exit starts, 2 when it has
    // ended; the opener leaves the stack last.
    {4, 0, true, kExitNothingClips},
    {4, 1, true, {"B in", "# now A4 B3", "A out", "B idle", "# settled A- B7", "# back A- B4", "B out", "# end A- B-"}},
    {4, 2, true, {"# now A4 B-", "B in", "A out", "B idle", "# settled A- B7", "# back A- B4", "B out", "# end A- B-"}},
    {4, 0, false, {"A out", "# now A- B-", "# settled A- B-", "# back A- B-", "# end A- B-"}},
    {4, 1, false, kExitPushNoClips},
    {4, 2, false, kExitPushNoClips},
    // Hide: mode 0 hides with the intent left pending, 1 pushes as the hide
    // starts, 2 when it has ended; the hidden opener ignores the back key.
    {5, 0, true, kHideNothing},
    {5, 1, true, {"B in", "# now A5 B3", "B idle", "# settled A5 B7", "A show:6", "# back A6 B4", "B out", "# end A7 B-"}},
    {5, 2, true, {"# now A5 B-", "B in", "B idle", "# settled A5 B7", "# back A5 B4", "A show:6", "B out", "# end A7 B-"}},
    {5, 0, false, kHideNothing},
    {5, 1, false, kHidePushNoClips},
    {5, 2, false, kHidePushNoClips},
    // Idle: like cover, the opener idle beneath.
    {7, 0, true, kIdleClips},
    {7, 1, true, kIdleClips},
    {7, 2, true, kIdleClipsAfter},
    {7, 0, false, kIdleNoClips},
    {7, 1, false, kIdleNoClips},
    {7, 2, false, kIdleNoClips},
    // Cover-hide: hidden once the child has entered, visible again as it leaves.
    {9, 0, true, kCoverHideClips},
    {9, 1, true, kCoverHideClips},
    {9, 2, true, kCoverHideClipsAfter},
    {9, 0, false, kCoverHideNoClips},
    {9, 1, false, kCoverHideNoClips},
    {9, 2, false, kCoverHideNoClips},
};

// The base fixture is a test class already, so the parameter comes from the bare interface and not
// from a second test base.
class PushTable : public SceneTest, public ::testing::WithParamInterface<PushRow> {};

} // namespace

// The opener pushes with the row's state and mode; once things settle the
// back key makes the top panel leave by its "exit".
TEST_P(PushTable, OrderOfPushesShowsAndPops) {
    const PushRow& row = GetParam();
    // Multiplying by 1 or 0 turns all clip lengths on or off together. The lengths are given in
    // the order entry, exit, hide, show.
    const int n = row.clips ? 1 : 0;
    probe(kA, 10 * n, 6 * n, 6 * n, 6 * n);
    probe(kB, 10 * n, 6 * n, 0, 0);
    UI_Base* a = open(kA);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->getUIState(), UIState::Idle);
    // Drops the opener's own entry, so the log begins with the push.
    events().clear();

    UiIntent intent;
    intent.flag = kB;
    intent.mode = static_cast<PushMode>(row.mode);
    intent.showAnim = "show";
    a->pushUI(intent, static_cast<UIState>(row.state));
    mark("now");
    // The longest chain is the opener's 6 frame exit followed by the child's 10 frame entry, well
    // within 40 frames.
    frames(40);
    mark("settled");
    backKey();
    // Marked before a frame passes, so what stands ahead of this mark happened as the exit started
    // and what follows came with its end.
    mark("back");
    frames(40);
    mark("end");

    EXPECT_EQ(events(), row.log);
}

INSTANTIATE_TEST_SUITE_P(States, PushTable, ::testing::ValuesIn(kRows), rowName);

// --- named cases

using PushProtocol = SceneTest;

TEST_F(PushProtocol, CoverHideOpenerDisappearsOnlyWhenTheChildHasEntered) {
    probe(kA, 10, 6, 6, 6);
    probe(kB, 10, 6, 0, 0);
    UI_Base* a = open(kA);
    UiIntent intent;
    intent.flag = kB;
    a->pushUI(intent, UIState::CoverHide);
    // Half of the child's 10 frame entry; the 10 frames after the first check carry it past the
    // end.
    frames(5);
    EXPECT_TRUE(a->isVisible()) << "still visible while the child enters";
    frames(10);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->getUIState(), UIState::CoverHide);
}

TEST_F(PushProtocol, StoppedClipNeverCallsBack) {
    // Also a clip the layout lacks stops the one running before it ends at once.
    for (const char* next : {"show", "nosuch"}) {
        SCOPED_TRACE(next);
        probe(kB, 10, 12, 0, 6);
        UI_Base* b = open(kB);
        // Keeps the panel readable even if the exit should pop it after all.
        const engine::RefPtr<UI_Base> hold = b;
        b->onExitUI("exit");
        // Leaves 8 of the exit's 12 frames unplayed; the 40 frames after the replacement would be
        // ample for a late end to arrive.
        frames(4);
        // Another clip replaces the exit: the exit's end, which would pop the
        // panel, never comes.
        b->onShowUI(next);
        frames(40);
        EXPECT_TRUE(manager()->isStacked(b));
        EXPECT_EQ(b->getUIState(), UIState::Idle);
        // The next round opens a panel under the same flag and must not find this one still
        // stacked.
        manager()->popUI(b);
    }
}

TEST_F(PushProtocol, TouchBegunWhileEnteringGetsNoClickButItsEndReachesTheIdlePanel) {
    probe(kB, 10, 6, 0, 0);
    UiIntent intent;
    intent.flag = kB;
    // Pushed directly, because open returns with the panel already idle and this test needs it
    // while it is entering.
    UI_Base* b = manager()->pushUI(intent, nullptr);
    ASSERT_EQ(b->getUIState(), UIState::Enter);
    auto* button = dynamic_cast<engine::ui::Button*>(b->getRootNode()->seekByName("OkBtn"));
    ASSERT_NE(button, nullptr);
    frames(2);
    dispatcher()->touchBegan(1, {405, 720});
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u) << "no press feedback while entering";
    frames(20);
    ASSERT_EQ(b->getUIState(), UIState::Idle);
    // The same touch that began during the entry now ends on an idle panel. The log has the tap
    // but no "B begin OkBtn", since the beginning was dropped.
    dispatcher()->touchEnded(1, {405, 720});
    EXPECT_EQ(events(), (std::vector<std::string>{"B in", "B idle", "B tap OkBtn"}));
}

TEST_F(PushProtocol, IdlePanelClicksAndGivesFeedbackExceptToPanelWidgets) {
    probe(kA, 0, 0, 0, 0, "OkBtn");
    probe(kB, 0, 0, 0, 0, "TouchPanel");
    UI_Base* a = open(kA);
    auto* ok = a->getRootNode()->seekByName("OkBtn");
    dispatcher()->touchBegan(1, {405, 720});
    // Read between touch and release, because the feedback belongs to the press.
    EXPECT_GT(ok->getNumberOfRunningActions(), 0u);
    dispatcher()->touchEnded(1, {405, 720});
    // The first panel has to go, so that the second round's touches concern the other panel alone.
    manager()->popUI(a);

    UI_Base* b = open(kB);
    auto* panel = b->getRootNode()->seekByName("TouchPanel");
    events().clear();
    tap({405, 720});
    // A panel widget reports its begin and tap like a button does but runs no press action.
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(events(), (std::vector<std::string>{"B begin TouchPanel", "B tap TouchPanel"}));
}

TEST_F(PushProtocol, BackKeyWhileBusyDoesNothingAndDelayExitBacksOutOnceLater) {
    probe(kB, 0, 6, 0, 0);
    UI_Base* b = open(kB);
    b->delayExitUI(0.5f);
    // The panel turns busy at once and not when the delay ends, which is what keeps the back key
    // out in the meantime.
    EXPECT_EQ(b->getUIState(), UIState::Busy);
    backKey();
    EXPECT_EQ(b->getUIState(), UIState::Busy);
    // The two steps bracket the 0.5 second delay: 0.45 falls short of it and 0.55 is past it.
    engine::Director::getInstance()->stepSeconds(0.45f);
    EXPECT_EQ(b->getUIState(), UIState::Busy);
    engine::Director::getInstance()->stepSeconds(0.1f);
    EXPECT_EQ(b->getUIState(), UIState::Exit);
    frames(10);
    EXPECT_FALSE(manager()->isStacked(b));
}

TEST_F(PushProtocol, DelayExitOutsideIdleDoesNothing) {
    probe(kB, 10, 6, 0, 0);
    UiIntent intent;
    intent.flag = kB;
    UI_Base* b = manager()->pushUI(intent, nullptr);
    b->delayExitUI(0.1f);
    EXPECT_EQ(b->getUIState(), UIState::Enter);
    // Outlasts the 10 frame entry and the 0.1 second delay, so an exit that had been scheduled
    // after all would have taken the panel off the stack.
    frames(60);
    EXPECT_EQ(b->getUIState(), UIState::Idle);
    EXPECT_TRUE(manager()->isStacked(b));
}

TEST_F(PushProtocol, LeavingChildHandsDataBackToItsParent) {
    probe(kA, 0, 0, 0, 0);
    probe(kB, 0, 6, 0, 0);
    UI_Base* a = open(kA);
    UiIntent intent;
    intent.flag = kB;
    intent.mode = PushMode::AfterAnim;
    a->pushUI(intent, UIState::Cover);
    UI_Base* b = manager()->getTopUI();
    b->setHandBack("replay");
    b->onExitUI("exit");
    EXPECT_EQ(a->getUIState(), UIState::Cover) << "mode 2 shows the parent when the exit has ended";
    frames(10);
    // The data arrives before the parent is shown, so the parent can already use it in its show
    // handling. Both come before the child is out.
    EXPECT_EQ(events(), (std::vector<std::string>{"A in", "A idle", "B in", "B idle", "A handback:replay", "A show:7", "B out"}));
}

TEST_F(PushProtocol, CoveringPopupWithoutShowClipLeavesTheOpenerIdleAsItsExitStarts) {
    probe(kA, 0, 6, 6, 6);
    probe(kB, 0, 12, 0, 0);
    UI_Base* a = open(kA);
    UiIntent intent;
    intent.flag = kB;
    intent.mode = PushMode::AtOnce;
    a->pushUI(intent, UIState::Cover);
    UI_Base* b = manager()->getTopUI();
    b->onTouchKeyBack();
    // The intent names no show clip, so the opener is idle at once although it has a 6 frame one,
    // while the child still has its 12 frame exit ahead.
    EXPECT_EQ(a->getUIState(), UIState::Idle);
    EXPECT_EQ(b->getUIState(), UIState::Exit);
    EXPECT_TRUE(manager()->isStacked(b));
}

// A push in a state that neither stays, hands over, exits nor hides waits:
// the pusher keeps that state and the intent, which its next exit pushes.
class PushThatWaits : public SceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(PushThatWaits, UntilThePusherExits) {
    probe(kA, 0, 0, 0, 0);
    probe(kB, 0, 0, 0, 0);
    UI_Base* a = open(kA);
    // The opener leaves the stack further down; the reference keeps the pointer valid through the
    // end of the test.
    const engine::RefPtr<UI_Base> hold = a;
    events().clear();
    UiIntent intent;
    intent.flag = kB;
    intent.mode = PushMode::AtOnce;
    a->pushUI(intent, static_cast<UIState>(GetParam()));
    frames(40);
    EXPECT_EQ(manager()->getTopUI(), a);
    EXPECT_EQ(static_cast<int>(a->getUIState()), GetParam());
    EXPECT_EQ(a->getToUiIntent().flag, kB);
    EXPECT_TRUE(events().empty());

    a->onExitUI("exit");
    // Without clips the exit runs to its end inside the call, and the waiting panel is pushed
    // before the opener is out.
    EXPECT_EQ(events(), (std::vector<std::string>{"B in", "B idle", "A out"}));
    ASSERT_NE(manager()->getTopUI(), nullptr);
    EXPECT_EQ(manager()->getTopUI()->getUIFlag(), kB);
}

INSTANTIATE_TEST_SUITE_P(States, PushThatWaits, ::testing::Values(0, 3, 6, 11),
                         [](const ::testing::TestParamInfo<int>& row) { return "State" + std::to_string(row.param); });

// An exiting panel shows its parent again before it pushes its pending
// panel, each as its clip starts (mode 0, 1) or has ended (2), and leaves
// the stack last.
struct ExitOrderRow {
    int parentMode;   // how the leaving panel was opened
    int pendingMode;  // how it pushes the panel that replaces it
    std::vector<std::string> log;
};

class ExitOrder : public SceneTest, public ::testing::WithParamInterface<ExitOrderRow> {};

TEST_P(ExitOrder, ParentShownThenPendingPushedThenPopped) {
    probe(kA, 0, 6, 6, 6);
    probe(kB, 0, 6, 0, 0);
    probe(11, 0, 0, 0, 0);
    UI_Base* a = open(kA);
    UiIntent cover;
    cover.flag = kB;
    cover.mode = static_cast<PushMode>(GetParam().parentMode);
    cover.showAnim = "show";
    a->pushUI(cover, UIState::Cover);
    // The child has no entry clip, so it is idle by now and its own push starts from rest.
    frames(10);
    UI_Base* b = manager()->getTopUI();
    ASSERT_EQ(b->getUIFlag(), kB);
    events().clear();

    UiIntent next;
    next.flag = 11;
    next.mode = static_cast<PushMode>(GetParam().pendingMode);
    // Pushing with Exit makes the child leave and puts its replacement in its place, while the
    // child still owes its parent a show.
    b->pushUI(next, UIState::Exit);
    // Splits the log into what the push did on the spot and what had to wait for the end of the 6
    // frame exit.
    note("# started");
    frames(20);
    EXPECT_EQ(events(), GetParam().log);
}

// The last row turns the usual order round: the parent's show waits for the exit's end (2) while
// the pending push goes with its start (1), so C is idle before "A show:6". When both fall at the
// same moment, the parent comes first.
INSTANTIATE_TEST_SUITE_P(
    Modes, ExitOrder,
    ::testing::Values(ExitOrderRow{1, 1, {"A show:6", "C in", "C idle", "# started", "B out"}},
                      ExitOrderRow{0, 1, {"A show:6", "C in", "C idle", "# started", "B out"}},
                      ExitOrderRow{2, 2, {"# started", "A show:6", "C in", "C idle", "B out"}},
                      ExitOrderRow{1, 2, {"A show:6", "# started", "C in", "C idle", "B out"}},
                      ExitOrderRow{2, 1, {"C in", "C idle", "# started", "A show:6", "B out"}}),
    [](const ::testing::TestParamInfo<ExitOrderRow>& row) {
        return "Parent" + std::to_string(row.param.parentMode) + "Pending" + std::to_string(row.param.pendingMode);
    });

// --- mended faults

// A flag that opens nothing leaves the opener idle again, and visible.
struct NothingRow {
    int state;
    int mode;
};

std::string nothingName(const ::testing::TestParamInfo<NothingRow>& row) {
    return "State" + std::to_string(row.param.state) + "Mode" + std::to_string(row.param.mode);
}

class PushOfNothing : public SceneTest, public ::testing::WithParamInterface<NothingRow> {};

TEST_P(PushOfNothing, OpenerReturnsToIdle) {
    probe(kA, 0, 6, 6, 6);
    UI_Base* a = open(kA);
    const engine::RefPtr<UI_Base> hold = a;  // still readable should it leave
    UiIntent intent;
    intent.flag = 42;  // named, but no panel is made for it
    intent.mode = static_cast<PushMode>(GetParam().mode);
    intent.showAnim = "show";
    a->pushUI(intent, static_cast<UIState>(GetParam().state));
    // Long enough for the rows that try to push after the 6 frame exit or hide, and for the show
    // clip that follows.
    frames(40);
    EXPECT_EQ(a->getUIState(), UIState::Idle);
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(manager()->isStacked(a));
    EXPECT_EQ(manager()->getTopUI(), a);
    // The failed intent must be dropped, because an intent left pending is pushed again by the
    // panel's next exit.
    EXPECT_EQ(a->getToUiIntent().flag, uiflag::None);
}

// Exit and hide appear with modes 1 and 2, as the push fails at a different moment in each. Their
// mode 0 is left out: there the opener attempts no push, so it has no failure to recover from.
INSTANTIATE_TEST_SUITE_P(States, PushOfNothing,
                         ::testing::Values(NothingRow{1, 1}, NothingRow{2, 1}, NothingRow{7, 0}, NothingRow{9, 2},
                                           NothingRow{5, 1}, NothingRow{5, 2}, NothingRow{4, 1}, NothingRow{4, 2}),
                         nothingName);

TEST_F(PushProtocol, HiddenOpenerOfNothingIsShownAgainWithItsShowClip) {
    probe(kA, 0, 6, 6, 6);
    UI_Base* a = open(kA);
    UiIntent intent;
    intent.flag = 70;
    intent.mode = PushMode::AfterAnim;
    intent.showAnim = "show";
    a->pushUI(intent, UIState::Hide);
    // Covers the 6 frame hide, at whose end the push fails and the show begins.
    frames(10);
    EXPECT_EQ(events(), (std::vector<std::string>{"A in", "A idle", "A show:6"}));
}

TEST_F(PushProtocol, PanelThatLeavesDuringItsOwnEntryLeavesNoZombie) {
    probe(kB, 0, 0, 0, 0);
    // The exit is asked for from inside the idle notice, which comes while pushUI is still
    // running; with no clips the panel is gone before that call returns.
    Probe::hooks()["idle"] = [](Probe* p) { p->onExitUI("exit"); };
    UiIntent intent;
    intent.flag = kB;
    UI_Base* b = manager()->pushUI(intent, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(manager()->getTopUI(), nullptr);
    // The returned pointer is read before a frame passes, since the frames drain the pool that may
    // hold the last reference.
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(events(), (std::vector<std::string>{"B in", "B idle", "B out"}));
    // Runs on after the removal, so that anything still tied to the departed panel would come to
    // light.
    frames(2);
}

TEST_F(PushProtocol, PanelPoppedInItsTapHandlerSurvivesTheReleaseFeedback) {
    probe(kB, 0, 0, 0, 0);
    open(kB);  // the frames drain the pool: only the scene holds the panel
    Probe::widgetHooks()["tap"] = [](Probe* p, engine::ui::Widget*) { Mgr_Scene::getInstance()->popUI(p); };
    tap({405, 720});
    EXPECT_EQ(manager()->getTopUI(), nullptr);
    // Gives the button's release feedback time to run after its panel was popped; getting through
    // these frames is the check.
    frames(30);
}

TEST_F(PushProtocol, ParentThatLeftFirstIsNotShownAgain) {
    probe(kA, 0, 0, 0, 0);
    probe(kB, 0, 6, 0, 0);
    UI_Base* a = open(kA);
    UiIntent intent;
    intent.flag = kB;
    a->pushUI(intent, UIState::Cover);
    UI_Base* b = manager()->getTopUI();
    manager()->removeAllUI(b);  // the parent goes first and is released
    // The frames release the parent for good, so the child's later exit has no parent to turn to.
    frames(2);
    events().clear();
    backKey();
    frames(10);
    // A child that still used its link would add an "A show" here.
    EXPECT_EQ(events(), (std::vector<std::string>{"B out"}));
}

TEST_F(PushProtocol, HidingOpenerOfAChildThatLeavesAtOnceStaysShownAndIdle) {
    for (const int show : {6, 0}) {
        // Runs once with a 6 frame show clip on the opener and once with none, since without a
        // clip the opener has to be idle straight away.
        SCOPED_TRACE(show);
        probe(kA, 0, 6, 6, show);
        probe(kB, 0, 0, 0, 0);
        UI_Base* a = open(kA);
        // The hook fires for both probes; without the check on the id the opener would exit too as
        // soon as it got idle.
        Probe::hooks()["idle"] = [](Probe* p) {
            if (p->id() == "B") p->onExitUI("exit");
        };
        UiIntent intent;
        intent.flag = kB;
        intent.mode = PushMode::AtOnce;
        intent.showAnim = "show";
        // The child comes and goes inside this call, while the opener is only starting its own 6
        // frame hide; the end of that hide must not put the opener away again.
        a->pushUI(intent, UIState::Hide);
        Probe::hooks().clear();
        frames(40);
        EXPECT_EQ(manager()->getTopUI(), a);
        EXPECT_EQ(a->getUIState(), UIState::Idle);
        // A hidden opener ignores the back key, so its exit proves more than the state number
        // does.
        backKey();
        EXPECT_EQ(a->getUIState(), UIState::Exit) << "the back key reaches the opener again";
        // Lets the opener's exit end, so that the next round starts with an empty stack.
        frames(40);
        EXPECT_EQ(manager()->getTopUI(), nullptr);
    }
}

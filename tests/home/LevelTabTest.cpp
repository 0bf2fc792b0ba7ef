// The level tab under the home screen: its automatic popups, one at a time
// and only over an idle tab; the level button's one scene change; the side
// icons following their records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Mgr_Game.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "scene/UI_Load.h"
#include "tests/support/HomeKit.h"

namespace {

using homekit::HomeTest;

// Shared by the tests of the level tab: the three popups that can cover it, a view of those on the
// stack and a way to close the top one.
class LevelTab : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // Done before a home screen opens, since the first automatic popup can follow within 0.6 s
        // of it.
        for (UIFlag flag : {uiflag::Lucky, uiflag::Task, uiflag::Set}) probe(flag, 6, 6, 0, 0);
    }
    // The popups on the stack, bottom first.
    static std::vector<UIFlag> popups() {
        // The home screen and its tab are on the same stack, so the list is filtered. Comparing
        // the whole vector then checks both which popup is open and that it is the only one.
        std::vector<UIFlag> open;
        for (UI_Base* panel : manager()->getSingletonScene()->getStack())
            if (panel->getUIFlag() == uiflag::Lucky || panel->getUIFlag() == uiflag::Task ||
                panel->getUIFlag() == uiflag::Set)
                open.push_back(panel->getUIFlag());
        return open;
    }
    // The top popup leaves by the back key, handing `data` back.
    static void closeTop(const std::string& data = "") {
        UI_Base* top = manager()->getTopUI();
        ASSERT_NE(top, nullptr);
        // The value has to be in place before the back key, because the panel hands it over as it
        // leaves. An empty `data` leaves the panel's own hand-back as it is.
        if (!data.empty()) top->setHandBack(data);
        backKey();
        // Long enough for the popup to leave, yet shorter than the 0.5 s after which the tab looks
        // for the next one.
        seconds(0.2f);
    }
};

// The wheel's and the tasks' states at the start and whether a level was passed, which decides
// which of two new records is announced first.
struct PopupRow {
    const char* name;
    int lucky, task;
    bool played;
    std::vector<UIFlag> order;  // the popups as they come, one after the other
};

class AutoPopups : public LevelTab, public ::testing::WithParamInterface<PopupRow> {};

TEST_P(AutoPopups, OneAfterTheOtherThenNothing) {
    const PopupRow& row = GetParam();
    records(CState::Locked, row.lucky, row.task, row.played);
    openHome();
    // Each turn waits a little longer than the 0.5 s pause, finds exactly one popup and closes it.
    // With both records New and no level passed that gives the tasks, then the wheel.
    for (UIFlag expected : row.order) {
        seconds(0.6f);
        ASSERT_EQ(popups(), std::vector<UIFlag>{expected});
        closeTop();
    }
    // Three times the pause, so a popup that came once too often would show up here.
    seconds(1.5f);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(levelTab()->getUIState(), UIState::Idle);
    // An announcement takes the record out of New, which is what keeps the same popup from coming
    // again.
    EXPECT_NE(data()->getLucky().state, CState::New);
    EXPECT_NE(data()->getTask().state, CState::New);
}

INSTANTIATE_TEST_SUITE_P(
    Records, AutoPopups,
    ::testing::Values(PopupRow{"NoLevelPassedTasksFirst", CState::New, CState::New, false, {uiflag::Task, uiflag::Lucky}},
                      PopupRow{"LevelPassedWheelFirst", CState::New, CState::New, true, {uiflag::Lucky, uiflag::Task}},
                      PopupRow{"OnlyTheWheelRenewed", CState::New, CState::Active, false, {uiflag::Lucky}},
                      PopupRow{"BothAnnouncedAlready", CState::Active, CState::Active, false, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// A popup that hands back "none" ends the chain. Tasks and wheel are both New, but after the tasks
// the wheel does not come, and its record stays New for a later check.
TEST_F(LevelTab, NoneHandedBackSkipsTheNextCheck) {
    records(CState::Locked, CState::New, CState::New, false);
    openHome();
    seconds(0.6f);
    ASSERT_EQ(popups(), std::vector<UIFlag>{uiflag::Task});
    closeTop("none");
    seconds(1.5f);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(data()->getLucky().state, CState::New) << "still to be announced";
}

// The automatic check must not put a popup over one the player opened. The wheel is put off, not
// lost: it comes once the settings are closed and the pause has passed again.
TEST_F(LevelTab, CheckWaitsWhileThePlayerHasAPopupOpen) {
    records(CState::Locked, CState::New, CState::New, false);
    openHome();
    seconds(0.6f);
    ASSERT_EQ(popups(), std::vector<UIFlag>{uiflag::Task});
    closeTop();
    // Within the 0.5 s after the close the player opens the settings.
    tapNode(levelTab()->getUIPanel()->seekByName("SetBtn"));
    // Twice the pause: the check falls due while the settings are open and has to leave the
    // wheel's record untouched.
    seconds(1.0f);
    EXPECT_EQ(popups(), std::vector<UIFlag>{uiflag::Set});
    EXPECT_EQ(data()->getLucky().state, CState::New);
    closeTop();
    seconds(0.6f);
    EXPECT_EQ(popups(), std::vector<UIFlag>{uiflag::Lucky});
}

// Active records bring no popup by themselves, so the icons are the way to their panels. The
// wheel's icon is first in the left list.
TEST_F(LevelTab, AnnouncedIconsStillOpenTheirPanels) {
    records(CState::Locked, CState::Active, CState::Active, false);
    openHome();
    UI_Level* tab = levelTab();
    ASSERT_NE(tab->getLuckyIcon(), nullptr);
    ASSERT_NE(tab->getTaskIcon(), nullptr);
    EXPECT_EQ(tab->getLeftList()->getIndex(tab->getLuckyIcon()), 0);
    tapNode(tab->getTaskIcon());
    seconds(0.2f);
    EXPECT_EQ(popups(), std::vector<UIFlag>{uiflag::Task});
    closeTop();
    // The tab must be idle again before the next icon takes a tap.
    seconds(0.6f);
    tapNode(tab->getLuckyIcon());
    seconds(0.2f);
    EXPECT_EQ(popups(), std::vector<UIFlag>{uiflag::Lucky});
}

TEST_F(LevelTab, IconsFollowTheirRecords) {
    records(CState::Locked, CState::Active, CState::Active, false);
    // The spins left, which the icon shows as its number; set before the opening so that the first
    // drawing already has it.
    data()->getLucky().index = 4;
    openHome();
    UI_Level* tab = levelTab();
    EXPECT_EQ(tab->getLuckyCountText()->getString(), "4");
    EXPECT_EQ(tab->getGoldText()->getString(), std::to_string(data()->getItemAmount(ItemID::Gold)));
    // Guards the access to the first task below, which would be undefined on an empty list.
    ASSERT_FALSE(data()->getTask().infos.empty());
    // One completed task is enough to show the marker; back at Normal there is nothing to collect
    // and it hides.
    data()->getTask().infos[0].state = CState::Complete;
    frames(7);
    EXPECT_TRUE(tab->getTaskMarker()->isVisible());
    data()->getTask().infos[0].state = CState::Normal;
    frames(7);
    EXPECT_FALSE(tab->getTaskMarker()->isVisible());

    // A finished wheel and finished tasks lose their icons altogether. The getters then return
    // null, and the list must be empty too, or a gap would stay in it.
    data()->getLucky().state = CState::Complete;
    data()->getTask().state = CState::Finished;
    frames(7);
    EXPECT_EQ(tab->getLuckyIcon(), nullptr);
    EXPECT_EQ(tab->getTaskIcon(), nullptr);
    EXPECT_TRUE(tab->getLeftList()->getItems().empty());
}

TEST_F(LevelTab, ButtonShowsTheUnlockedLevelInTheLanguagesText) {
    // Set before the home screen opens, as the label is checked without waiting for a later
    // refresh.
    data()->getPlayer().level = 7;
    records(CState::Locked, CState::Locked, CState::Locked, false);
    openHome();
    auto* label = dynamic_cast<engine::ui::Text*>(levelTab()->getUIPanel()->seekByName("LevelBtn")->getChildByName("Level"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Level 7");
}

// Taps at 0 s, 0.2 s and 0.4 s, the last with the back key. No loader exists at 0.4 s and one at
// 0.55 s, so the second tap neither restarted the delay, which would then end at 0.7 s, nor
// started a change of its own.
TEST_F(LevelTab, LevelButtonStartsOneSceneChangeHalfASecondLater) {
    int loaders = 0;
    // Counts the loading screens as they are made while still returning the real one, so the scene
    // change runs to its end.
    manager()->registerUI(uiflag::Load, [&loaders](const std::string& name) -> UI_Base* {
        ++loaders;
        return UI_Load::create(name);
    });
    data()->getPlayer().level = 3;
    records(CState::Locked, CState::Locked, CState::Locked, false);
    openHome();
    engine::Node* button = levelTab()->getUIPanel()->seekByName("LevelBtn");
    tapNode(button);
    seconds(0.2f);
    tapNode(button);
    seconds(0.2f);
    EXPECT_EQ(loaders, 0);
    tapNode(button);
    backKey();
    seconds(0.15f);
    EXPECT_EQ(loaders, 1);
    EXPECT_EQ(manager()->getToUIFlag(), uiflag::Game);
    EXPECT_EQ(Mgr_Game::getInstance()->getLevel(), 3);
    // Time enough for a delayed change from the second or third tap to show itself as another
    // loader.
    seconds(1.0f);
    EXPECT_EQ(loaders, 1);
    EXPECT_FALSE(stacked(uiflag::Level));
}

} // namespace

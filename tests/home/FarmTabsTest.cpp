// The home screen's tab bar driven by taps: which tab panel is open, when the
// bar takes taps again, the first tab after a scene change and the markers.
#include <gtest/gtest.h>

#include <string>

#include "platform/io/UserDefault.h"
#include "platform/ui/Text.h"
#include "storage/Star.h"
#include "tests/support/HomeKit.h"

namespace {

using homekit::HomeTest;

// One tap on the bar from a given open tab. `expectOpen` equals the panel open before the tap when
// the tap must change nothing, as for a locked challenge or a tab whose panel cannot be made.
struct SwitchRow {
    const char* name;
    const char* open;   // the tab opened before the tap ("Level" is the first)
    const char* tapped;
    bool locked;        // the challenge mode
    bool menuClips;     // "prefabs/Menu.csb" has its clips; without them they end at once
    UIFlag expectOpen;  // the tab panel open afterwards
};

// Tab names are the bar's node names. Text that matches none of the three counts as the level tab,
// so a misspelt name in a row would silently be tested as "Level".
UIFlag flagOf(const std::string& tab) {
    if (tab == "Challenge") return uiflag::Challenge;
    if (tab == "Theme") return uiflag::Theme;
    if (tab == "Star") return uiflag::Star;
    return uiflag::Level;
}

class TabSwitch : public HomeTest, public ::testing::WithParamInterface<SwitchRow> {};

TEST_P(TabSwitch, OneTabPanelOpenAndTheBarIdleAgain) {
    const SwitchRow& row = GetParam();
    // The document is emptied and the layout cache dropped before the home screen opens; a layout
    // cached by an earlier test would still bring its clips along.
    if (!row.menuClips) {
        docs["prefabs/Menu.json"] = "{}";
        engine::LayoutDocument::clearCache();
    }
    // The star rewards have no panel: their tab cannot open.
    for (UIFlag flag : {uiflag::Challenge, uiflag::Theme}) probe(flag, 6, 6, 0, 0);
    // The arguments are the challenge, wheel and task states and whether a level was passed. Wheel
    // and tasks stay locked so that no automatic popup lands over the tabs during the waits.
    records(row.locked ? CState::Locked : CState::Active, CState::Locked, CState::Locked, false);
    UI_Farm* home = openHome();
    // The home screen opens on the level tab by itself in these rows, so only another starting tab
    // needs a tap and the frames for its change to end.
    if (std::string(row.open) != "Level") {
        tapTab(home, row.open);
        frames(30);
    }
    const UIFlag before = flagOf(row.open);
    ASSERT_EQ(home->getCurMenu(), before);
    // Kept to tell a panel that stayed from one that was closed and made again under the same
    // flag.
    UI_Base* openPanel = manager()->getUi(before);

    tapTab(home, row.tapped);
    frames(30);

    EXPECT_EQ(home->getCurMenu(), row.expectOpen);
    // `getCurMenu` is only the home screen's own note of the tab; the stack shows whether the
    // panel is really there, so both are checked.
    EXPECT_TRUE(stacked(row.expectOpen));
    if (row.expectOpen == before) {
        EXPECT_EQ(manager()->getUi(before), openPanel) << "the open panel is kept";
    }
    // The old panel must have left the stack as well. Two tab panels open at once would pass the
    // checks above.
    for (UIFlag flag : {uiflag::Challenge, uiflag::Level, uiflag::Theme, uiflag::Star}) {
        if (flag == row.expectOpen) continue;
        EXPECT_FALSE(stacked(flag)) << "tab panel " << flag;
    }
    // A refused tap must end here too: for "TabWithoutPanel" nothing opens, and a state left busy
    // would block the bar for good.
    EXPECT_EQ(home->getUIState(), UIState::Idle) << "the bar must take taps again";
    engine::Node* challenge = home->getMenuBar()->getChildByName("Challenge");
    // The "Lock" child is present just while the challenge is locked, so its absence is as much a
    // part of the check as its presence.
    EXPECT_EQ(challenge->getChildByName("Lock") != nullptr, row.locked);
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, TabSwitch,
    ::testing::Values(SwitchRow{"LevelToTheme", "Level", "Theme", false, true, uiflag::Theme},
                      SwitchRow{"LevelToThemeClipsAtOnce", "Level", "Theme", false, false, uiflag::Theme},
                      SwitchRow{"ThemeToLevelClipsAtOnce", "Theme", "Level", false, false, uiflag::Level},
                      SwitchRow{"LevelToChallenge", "Level", "Challenge", false, true, uiflag::Challenge},
                      SwitchRow{"ChallengeLocked", "Level", "Challenge", true, true, uiflag::Level},
                      SwitchRow{"OpenTabAgain", "Theme", "Theme", false, true, uiflag::Theme},
                      SwitchRow{"TabWithoutPanel", "Level", "Star", false, true, uiflag::Level}),
    [](const auto& row) { return std::string(row.param.name); });

// A tap that comes while the first tab is still opening is dropped, not queued: 30 frames later
// the theme panel is still the open one. The same tap repeated after that must work, which shows
// that the bar was only busy.
TEST_F(HomeTest, TapDuringTheOpenClipIsIgnored) {
    for (UIFlag flag : {uiflag::Challenge, uiflag::Theme}) probe(flag, 6, 6, 0, 0);
    records(CState::Active, CState::Locked, CState::Locked, false);
    UI_Farm* home = openHome();
    tapTab(home, "Theme");
    // Two frames are enough for the first tap to take effect and too few for the opening clip to
    // end.
    frames(2);
    tapTab(home, "Challenge");
    frames(30);
    EXPECT_EQ(home->getCurMenu(), uiflag::Theme);
    EXPECT_TRUE(stacked(uiflag::Theme));
    EXPECT_FALSE(stacked(uiflag::Challenge));
    tapTab(home, "Challenge");
    frames(30);
    EXPECT_EQ(home->getCurMenu(), uiflag::Challenge);
}

// One start of the home screen. `expectState` is the challenge state afterwards, since opening the
// challenge tab turns a New record into an Active one.
struct FirstTabRow {
    const char* name;
    UIFlag from;          // the scene the change came from
    int challenge;        // the challenge record's state
    bool challengePanel;  // the challenge map can be made
    UIFlag expectTab;
    int expectState;
};

class FirstTab : public HomeTest, public ::testing::WithParamInterface<FirstTabRow> {};

TEST_P(FirstTab, ChosenFromTheSceneChangeAndTheChallengeRecord) {
    const FirstTabRow& row = GetParam();
    // Without this call the challenge panel cannot be made, which is the case of the last row: the
    // level tab opens and the record stays New.
    if (row.challengePanel) probe(uiflag::Challenge, 6, 6, 0, 0);
    records(row.challenge, CState::Locked, CState::Locked, false);
    // Must come before the home screen opens, because the first tab is chosen during the opening.
    manager()->setFromUIFlag(row.from);
    UI_Farm* home = openHome();
    EXPECT_EQ(home->getCurMenu(), row.expectTab);
    EXPECT_TRUE(stacked(row.expectTab));
    EXPECT_EQ(home->getUIState(), UIState::Idle);
    EXPECT_EQ(data()->getChallenge().state, row.expectState);
    // A challenge that was announced must also be stored as such, or it would count as new again
    // at the next start. The saved text is searched for the state alone, so other fields may
    // change freely.
    const std::string saved = engine::UserDefault::getInstance()->getStringForKey("challenge");
    if (row.challenge == CState::New && row.expectState == CState::Active) {
        EXPECT_NE(saved.find("\"state\":1"), std::string::npos) << saved;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Start, FirstTab,
    ::testing::Values(
        FirstTabRow{"BackFromTheChallengeBoard", uiflag::ChallengeGame, CState::Active, true, uiflag::Challenge, CState::Active},
        FirstTabRow{"NewChallenge", uiflag::Game, CState::New, true, uiflag::Challenge, CState::Active},
        FirstTabRow{"NewChallengeAtStartUp", uiflag::None, CState::New, true, uiflag::Challenge, CState::Active},
        FirstTabRow{"ActiveChallenge", uiflag::Game, CState::Active, true, uiflag::Level, CState::Active},
        FirstTabRow{"LockedChallenge", uiflag::None, CState::Locked, true, uiflag::Level, CState::Locked},
        // Not made yet: the level tab, and the challenge is announced later.
        FirstTabRow{"NewChallengeWithoutItsPanel", uiflag::Game, CState::New, false, uiflag::Level, CState::New}),
    [](const auto& row) { return std::string(row.param.name); });

// The theme and star markers carry a number and vanish at 0; the challenge marker carries none and
// follows the record's state.
TEST_F(HomeTest, MarkersShowTheirCountsFromOne) {
    records(CState::Active, CState::Locked, CState::Locked, false);
    UI_Farm* home = openHome();
    // 0 hides the marker, 1 is the first count shown and 12 has two digits. Going upwards from 0
    // also shows that a hidden marker comes back.
    for (int n : {0, 1, 12}) {
        data()->setNewTheme(n);
        zone::Star star = data()->getStar();
        star.claimable = n;
        data()->setStar(star);
        // The markers follow the records as frames pass, not at the moment of the change, so a few
        // frames must run before each check.
        frames(7);
        for (engine::ui::Text* text : {home->getThemeText(), home->getStarText()}) {
            ASSERT_NE(text, nullptr);
            // The marker is the text's parent node; hiding it hides the number too, which is why
            // the string is compared only above 0.
            EXPECT_EQ(text->getParent()->isVisible(), n > 0) << n;
            if (n > 0) {
                EXPECT_EQ(text->getString(), std::to_string(n));
            }
        }
    }
    EXPECT_TRUE(home->getChallengeMarker()->isVisible());
    // The record is changed in place through the returned reference, with no call to the home
    // screen, which has to notice the change by itself.
    data()->getChallenge().state = CState::Complete;
    frames(7);
    EXPECT_FALSE(home->getChallengeMarker()->isVisible());
}

} // namespace

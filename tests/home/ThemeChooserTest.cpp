// The theme chooser driven by taps: which themes switch, what the cells
// show, the tile sheet swapped as the chooser leaves, and the back key by
// scene; and the notice of a theme just earned.
#include <gtest/gtest.h>

#include <string>

#include "game/Mgr_Game.h"
#include "home/NewThemeUI.h"
#include "home/UI_Theme.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Text.h"
#include "tests/support/HomeKit.h"

namespace {

using homekit::HomeTest;

// Fixture that registers the real chooser and the notice, and puts the theme data back to one
// known state before each test. Its helpers look the panel up on the manager's stack at every call
// instead of holding a pointer, so they stay valid when a test closes and reopens the chooser.
class ThemeChooser : public HomeTest {
protected:
    // The flag's panel while it is on the stack.
    static UI_Base* live(UIFlag flag) { return stacked(flag) ? manager()->getUi(flag) : nullptr; }
    void SetUp() override {
        HomeTest::SetUp();
        // One class serves both flags, so the chooser on the home screen and the one in play run
        // the same code and differ only in flag and scene.
        for (UIFlag flag : {uiflag::Theme, uiflag::ThemeGame})
            manager()->registerUI(flag, [](const std::string& name) -> UI_Base* { return UI_Theme::create(name); });
        manager()->registerUI(uiflag::NewTheme, [](const std::string& name) -> UI_Base* { return NewThemeUI::create(name); });
        probe(uiflag::Exit, 0, 0, 0, 0);
        themesAtStart();
    }
    // Theme 0 in use with its sheet loaded, 1 locked, 2 earned and not seen, 3 owned.
    static void themesAtStart() {
        // Indexed by theme number. New is the state of a theme once it is taken into use: after a
        // switch from 0 to 2, theme 2 reads New and theme 0 falls back to Unlocked.
        const int states[] = {CState::New, CState::Locked, CState::Opened, CState::Unlocked};
        // The list is indexed without growing it, so the data must already hold at least four
        // themes.
        for (int i = 0; i < 4; ++i) data()->getThemes()[static_cast<std::size_t>(i)].state = states[i];
        data()->setUseTheme(0);
        // The count of earned themes is kept apart from the states, so it has to be set to match
        // the single Opened theme above.
        data()->setNewTheme(1);
        // The frame cache is one shared instance. A sheet left by an earlier case would make
        // loaded() true for the wrong theme, so the sheets are dropped before theme 0's is added.
        for (int i = 0; i < 6; ++i) sheets()->removeSpriteFramesFromFile(Mgr_Game::getThemePlist(i));
        sheets()->addSpriteFramesWithFile(Mgr_Game::getThemePlist(0));
    }
    void TearDown() override {
        // The cache outlives the fixture, so whatever sheet the last chooser left is dropped here
        // too.
        for (int i = 0; i < 6; ++i) sheets()->removeSpriteFramesFromFile(Mgr_Game::getThemePlist(i));
        HomeTest::TearDown();
    }
    static engine::SpriteFrameCache* sheets() { return engine::SpriteFrameCache::getInstance(); }
    // Null when the flag is not on the stack or another class holds it, which is why tests assert
    // on it before using the helpers below.
    static UI_Theme* chooser(UIFlag flag = uiflag::Theme) { return dynamic_cast<UI_Theme*>(live(flag)); }
    // Needs the chooser open, as the panel is not checked. Cells are found by name and not by
    // position, so a layout may leave numbers out.
    static engine::Node* cell(int i, UIFlag flag = uiflag::Theme) {
        return chooser(flag)->getThemePanel()->getChildByName("Theme_" + std::to_string(i));
    }
    // The tap goes to the Icon child, not to the cell itself, and the frames let the switch run
    // before the test reads its result.
    static void tapTheme(int i, UIFlag flag = uiflag::Theme) {
        tapNode(cell(i, flag)->getChildByName("Icon"));
        frames(30);
    }
    static bool loaded(int theme) { return sheets()->isSpriteFramesWithFileLoaded(Mgr_Game::getThemePlist(theme)); }
    // A part that is missing counts as not shown, so an EXPECT_FALSE on it passes whether the
    // layout hides the part or lacks it.
    static bool shown(engine::Node* cell, const char* name) {
        engine::Node* node = cell->seekByName(name);
        return node && node->isVisible();
    }
};

// Compares a locked cell with an owned one, then checks the amount, the tip and the icon.
TEST_F(ThemeChooser, CellsShowTheirThemeState) {
    open(uiflag::Theme, 1);
    ASSERT_NE(chooser(), nullptr);
    EXPECT_EQ(chooser()->getUseIndex(), 0);
    // Each part is checked both ways, on locked theme 1 and on owned theme 3, so a part that shows
    // in every cell fails as surely as one that never shows.
    for (const char* part : {"Black", "Lock", "VcIcon", "Amount"}) {
        EXPECT_TRUE(shown(cell(1), part)) << part << " of a locked theme";
        EXPECT_FALSE(shown(cell(3), part)) << part << " of an owned theme";
    }
    // Read from the theme data and not written out, so a new amount in the data does not break the
    // test.
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(cell(1)->seekByName("Amount"))->getString(),
              std::to_string(data()->getTheme(1)->amount));
    // The tip is judged by whether the child exists, not by its visibility: a cell without a tip
    // must have no such node at all.
    EXPECT_NE(cell(2)->getChildByName(UI_Theme::kTipName), nullptr) << "an earned theme not yet seen";
    EXPECT_EQ(cell(3)->getChildByName(UI_Theme::kTipName), nullptr);
    // The icon's file name carries the theme's number. Theme 4 gets no state from themesAtStart,
    // so the name has to be right whatever its state is.
    auto* icon = dynamic_cast<engine::ui::ImageView*>(cell(4)->getChildByName("Icon"));
    EXPECT_EQ(icon->getRenderFile(), "themeIcon(4).png");
}

TEST_F(ThemeChooser, TheThemeInUseOrALockedOneChangesNothing) {
    open(uiflag::Theme, 1);
    // Theme 0 is already in use and theme 1 is locked. The count of earned themes must stay at 1
    // as well, since theme 2 is still unseen.
    for (int theme : {0, 1}) {
        tapTheme(theme);
        EXPECT_EQ(data()->getUseTheme(), 0) << theme;
        EXPECT_EQ(chooser()->getUseIndex(), 0) << theme;
        EXPECT_EQ(data()->getTheme(1)->state, CState::Locked) << theme;
        EXPECT_EQ(data()->haveTheme(), 1) << theme;
    }
}

// The tap changes the data and the cells at once, while the tile sheet waits for the panel to
// leave.
TEST_F(ThemeChooser, AnEarnedThemeBecomesTheOneInUseAndLosesItsTip) {
    open(uiflag::Theme, 1);
    tapTheme(2);
    EXPECT_EQ(data()->getUseTheme(), 2);
    EXPECT_EQ(chooser()->getUseIndex(), 2);
    EXPECT_EQ(data()->getTheme(2)->state, CState::New);
    EXPECT_EQ(data()->getTheme(0)->state, CState::Unlocked);
    // The only earned theme has been taken, so the count goes from 1 to 0.
    EXPECT_EQ(data()->haveTheme(), 0);
    EXPECT_EQ(cell(2)->getChildByName(UI_Theme::kTipName), nullptr);
    EXPECT_TRUE(shown(cell(2), "Check"));
    EXPECT_FALSE(shown(cell(0), "Check"));
    EXPECT_TRUE(loaded(0)) << "the tiles change only when the chooser leaves";
}

// Each case taps a row of themes, closes the chooser and names the one sheet that must then be
// loaded.
TEST_F(ThemeChooser, TheTileSheetIsSwappedOnlyWhenTheThemeDiffersAsTheChooserLeaves) {
    // With {2, 0} the choice comes back to where it began and sheet 0 stays; with {3, 2} only the
    // last tap counts, so sheet 3 must not be left behind.
    const struct {
        std::vector<int> taps;
        int sheet;
    } cases[] = {{{2}, 2}, {{2, 0}, 0}, {{3, 2}, 2}};
    for (const auto& c : cases) {
        // The case before left its own theme and sheet in place; without this reset the next
        // chooser would not start from theme 0.
        themesAtStart();
        UI_Base* panel = open(uiflag::Theme, 1);
        for (int theme : c.taps) tapTheme(theme);
        // Checked after the taps and before the pop, to show that tapping alone leaves the old
        // sheet in use.
        EXPECT_TRUE(loaded(0)) << c.sheet;
        manager()->popUI(panel);
        frames(2);
        // Checks all four sheets, so an old sheet that was not unloaded fails the case just like a
        // new one that was not loaded.
        for (int theme = 0; theme < 4; ++theme) EXPECT_EQ(loaded(theme), theme == c.sheet) << c.sheet << " " << theme;
    }
}

TEST_F(ThemeChooser, ALayoutWithFewerCellsThanThemesShowsTheCellsItHas) {
    // Theme_1 is left out between the two cells, so the chooser must skip a gap and not stop at
    // the first missing cell. The cells also have no parts but the icon, so lock, amount and check
    // mark are absent too.
    layout("UITheme", R"({"root": {"kind": "Layout", "name": "UITheme", "size": [810, 1440], "children": [
        {"kind": "Layout", "name": "UIPanel", "size": [810, 1440], "children": [
          {"kind": "Layout", "name": "ListPanel", "size": [810, 900], "children": [
            {"kind": "Layout", "name": "ThemePanel", "size": [810, 900], "children": [
              {"kind": "Node", "name": "Theme_0", "position": [200, 400], "children": [
                {"kind": "ImageView", "name": "Icon", "texture": "themeIcon(0).png"}]},
              {"kind": "Node", "name": "Theme_2", "position": [600, 400], "children": [
                {"kind": "ImageView", "name": "Icon", "texture": "themeIcon(2).png"}]}]}]}]}]}})");
    open(uiflag::Theme, 1);
    ASSERT_NE(chooser(), nullptr);
    tapTheme(2);
    EXPECT_EQ(data()->getUseTheme(), 2) << "the cells there still work";
}

// The same key is pressed in two scenes, and the scene flag set on the manager is what differs for
// the panel.
TEST_F(ThemeChooser, TheBackKeyClosesTheChooserInPlayAndAsksToLeaveOnTheHomeScreen) {
    probe(uiflag::Game, 0, 0, 0, 0);
    manager()->setSceneFlag(uiflag::Game);
    UI_Base* level = open(uiflag::Game);
    // The in-play chooser is pushed from the level panel as a cover, under its own flag.
    UiIntent intent;
    intent.flag = uiflag::ThemeGame;
    intent.zOrder = 1001;
    intent.mode = PushMode::AtOnce;
    level->pushUI(intent, UIState::Cover);
    frames(40);
    ASSERT_NE(chooser(uiflag::ThemeGame), nullptr);
    tapTheme(2, uiflag::ThemeGame);
    EXPECT_EQ(data()->getUseTheme(), 2) << "the in-play chooser switches too";
    backKey();
    frames(40);
    EXPECT_FALSE(stacked(uiflag::ThemeGame));
    EXPECT_FALSE(stacked(uiflag::Exit));
    // Leaving by the back key swaps the sheet just as popUI does.
    EXPECT_TRUE(loaded(2));

    // From here on the home screen: the key must put the Exit panel on the stack and leave the
    // chooser there too.
    manager()->setSceneFlag(uiflag::Farm);
    open(uiflag::Theme, 1);
    backKey();
    frames(5);
    EXPECT_TRUE(stacked(uiflag::Exit));
    EXPECT_TRUE(stacked(uiflag::Theme));
}

TEST_F(ThemeChooser, TheNoticeShowsTheEarnedThemeAndClosesOnConfirm) {
    probe(uiflag::Star, 0, 0, 0, 0);
    UI_Base* opener = open(uiflag::Star);
    // The notice is handed the icon's file name directly, so no theme has to be marked as earned
    // first.
    manager()->showNewThemeUI("themeIcon(3).png", opener, PushMode::AtOnce, UIState::Cover);
    frames(40);
    UI_Base* notice = live(uiflag::NewTheme);
    ASSERT_NE(notice, nullptr);
    auto* icon = dynamic_cast<engine::ui::ImageView*>(notice->getInfoPanel()->seekByName("Icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getRenderFile(), "themeIcon(3).png");
    tapNode(notice->getInfoPanel()->seekByName("ConfirmBtn"));
    frames(40);
    EXPECT_FALSE(stacked(uiflag::NewTheme));
    // The opener was covered by the notice and must be usable again once it has gone.
    EXPECT_EQ(opener->getUIState(), UIState::Idle);
}

} // namespace

// The star panels driven by taps: the bar and the scroll for the ladder, the
// cells built a few a frame, and claims granting by the stage's type once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "home/StarGameUI.h"
#include "home/StarRewardCell.h"
#include "home/UI_Star.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/HomeKit.h"

namespace {

using homekit::HomeTest;

// Writes a ladder of stages into the game data, opens one of the two star panels over it, and taps
// the claim buttons of the cells it finds. The ladder has to be in place before the panel opens,
// because the tests expect cells that match it. Frames must then run before a cell is looked up,
// since cells are built over several frames and are missing until then. Results are read from the
// shared stage, theme and item data, from the popups on the stack, and from the parts shown in the
// cells.
class StarRewards : public HomeTest {
protected:
    // The flag's panel while it is on the stack.
    static UI_Base* live(UIFlag flag) { return stacked(flag) ? manager()->getUi(flag) : nullptr; }
    void SetUp() override {
        HomeTest::SetUp();
        manager()->registerUI(uiflag::Star, [](const std::string& name) -> UI_Base* { return UI_Star::create(name); });
        manager()->registerUI(uiflag::StarGame,
                              [](const std::string& name) -> UI_Base* { return StarGameUI::create(name); });
        // Claims and the back key open these panels; probes in their place let the tests ask just
        // whether each was stacked and with what data.
        for (UIFlag flag : {uiflag::RewardBox, uiflag::NewTheme, uiflag::GetItem, uiflag::Exit}) probe(flag, 0, 0, 0, 0);
    }
    // A ladder of these states, its summary counted from them; long enough
    // that the view stays at its first stages.
    static void ladder(std::vector<int> states, const std::vector<std::string>& types = {}, std::size_t length = 80) {
        // Only grows the list: 2 given states become 80 with the rest Locked, while a length of 0
        // keeps exactly what was given, even an empty ladder.
        if (states.size() < length) states.resize(length, CState::Locked);
        std::vector<zone::StarReward>& stages = data()->getStarRewards();
        stages.resize(states.size());
        zone::Star star;
        star.count = static_cast<int>(states.size());
        for (std::size_t i = 0; i < states.size(); ++i) {
            stages[i].index = static_cast<int>(i);
            stages[i].state = states[i];
            // Thresholds rise by 30: stage 0 needs 30 stars, stage 1 needs 60.
            stages[i].star = 30 * static_cast<int>(i + 1);
            stages[i].type = i < types.size() ? types[i] : "gold";
            // For "bg" the reward is a theme's index, here 2; other types get an amount that tells
            // the stages apart, 100 for stage 0 and 101 for stage 1.
            stages[i].reward = stages[i].type == "bg" ? 2 : 100 + static_cast<int>(i);
            // Reached stages count as current whether claimed or not, claimable only those not yet
            // claimed. {Complete, Active} gives current 1 and claimable 1; {Opened, Active} gives
            // 1 and 0.
            if (states[i] == CState::Opened || states[i] == CState::Complete) ++star.current;
            if (states[i] == CState::Complete) ++star.claimable;
        }
        data()->setStar(star);
    }
    static std::vector<int> firstAt(int n, int current, int head) {
        std::vector<int> s(static_cast<std::size_t>(n), CState::Locked);
        // With n 20 and current 2, stages 0 and 1 get the head state, stage 2 is Active and 3 to
        // 19 are Locked.
        for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = i < current ? head : (i == current ? CState::Active : CState::Locked);
        return s;
    }
    static Mgr_Game* game() { return Mgr_Game::getInstance(); }
    static UI_Star* star() { return dynamic_cast<UI_Star*>(live(uiflag::Star)); }
    static engine::Node* cell(int stage) {
        // The tag holds the stage index; the name is checked too, as other children may carry the
        // same tag. Null means the cell has not been built yet.
        for (engine::Node* child : star()->getViewPanel()->getInnerContainer()->getChildren())
            if (child->getName() == "StarCell" && child->getTag() == stage) return child;
        return nullptr;
    }
    static engine::Node* part(engine::Node* cell, const char* name) {
        return cell ? cell->seekByName(name) : nullptr;
    }
    // A missing node counts as not shown, so an expected false also passes when the part or its
    // cell does not exist.
    static bool shown(engine::Node* node) { return node && node->isVisible(); }
    static void tapVisible(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        // Keeps a test from passing or failing on a tap at a button the player could not see.
        ASSERT_TRUE(node->isVisible());
        tapNode(node);
    }
};

TEST_F(StarRewards, TheBarFillsWithTheStarTotal) {
    const struct {
        int stars;
        // The height is no fixed multiple of the stars: 30 stars give 120, which is 4 each, while
        // 90 give 560.64, over 6 each, and 5000 give 19200, under 4 each.
        float height;
    } cases[] = {{0, 0}, {30, 120}, {90, 560.64f}, {5000, 19200}};
    for (const auto& c : cases) {
        // Set before the panel opens, and each case opens a new one, so the bar is measured as
        // first laid out.
        data()->getPlayer().star = c.stars;
        UI_Base* panel = open(uiflag::Star, 1);
        ASSERT_NE(star(), nullptr);
        EXPECT_NEAR(star()->getBar()->getContentSize().height, c.height, 0.05f) << c.stars;
        manager()->popUI(panel);
        frames(2);
    }
}

TEST_F(StarRewards, TheViewScrollsNearTheCurrentStageAndBuildsFromItsEnd) {
    const struct {
        int stages, current;
        float percent;
        // Stages climb upward while the percent counts from the top, so stage 2 of 20 sits at 93
        // and stage 15 at 28. The build begins at the end nearer the view: stage 19 exists first
        // for the latter, stage 0 for the former.
        int firstBuilt, notYet;  // after one frame
    } cases[] = {{20, 15, 28, 19, 0}, {20, 2, 93, 0, 19}, {0, 0, 100, -1, -1}};
    for (const auto& c : cases) {
        ladder(firstAt(c.stages, c.current, CState::Opened), {}, 0);
        UiIntent intent;
        intent.flag = uiflag::Star;
        intent.zOrder = 1;
        UI_Base* panel = manager()->pushUI(intent, nullptr);
        ASSERT_NE(star(), nullptr);
        // A single frame catches the build part way, with the near end made and the far end still
        // missing.
        frames(1);
        if (c.stages > 0) {
            EXPECT_NEAR(star()->getViewPanel()->getScrolledPercentVertical(), c.percent, 0.5f) << c.current;
            EXPECT_NE(cell(c.firstBuilt), nullptr) << c.current;
            EXPECT_EQ(cell(c.notYet), nullptr) << c.current;
        }
        frames(20);
        EXPECT_EQ(star()->getBuildDir(), 0) << "the build ends";
        for (int i = 0; i < c.stages; ++i) {
            engine::Node* made = cell(i);
            ASSERT_NE(made, nullptr) << i;
            // Cells stand 240 apart from 400 up, whichever end was built first: stage 0 at 400,
            // stage 19 at 4960.
            EXPECT_EQ(made->getPosition(), engine::Vec2(648.5f, 400.0f + 240.0f * static_cast<float>(i))) << i;
        }
        manager()->popUI(panel);
        frames(2);
    }
}

TEST_F(StarRewards, CellsShowTheirStageState) {
    ladder({CState::Opened, CState::Complete, CState::Active, CState::Locked});
    open(uiflag::Star, 1);
    frames(5);
    EXPECT_TRUE(shown(part(cell(0), "Got")));
    EXPECT_FALSE(shown(part(cell(0), "ReceiveBtn")));
    EXPECT_TRUE(shown(part(cell(1), "ReceiveBtn")));
    // Active, the stage being worked towards, looks the same as Locked: neither can be claimed.
    for (int stage : {2, 3}) {
        auto* panel = dynamic_cast<engine::ui::Layout*>(part(cell(stage), "Panel"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getBackGroundImageFile(), StarRewardCell::kLockedPicture) << "not reached yet";
        EXPECT_FALSE(shown(part(cell(stage), "ReceiveBtn")));
        EXPECT_FALSE(shown(part(cell(stage), "Got")));
    }
}

TEST_F(StarRewards, AClaimGrantsByTheStageTypeAndShowsGot) {
    const struct {
        const char* type;
        UIFlag popup;
    } cases[] = {{"box", uiflag::RewardBox}, {"bg", uiflag::NewTheme}, {"gold", uiflag::GetItem}};
    for (const auto& c : cases) {
        // Items, themes and the new theme count outlive a round, so each case resets them or it
        // would see the grants of the one before.
        game()->clearItems();
        data()->getThemes()[2].state = CState::Locked;
        data()->setNewTheme(0);
        ladder({CState::Complete, CState::Active}, {c.type});
        UI_Base* panel = open(uiflag::Star, 1);
        frames(3);
        tapVisible(part(cell(0), "ReceiveBtn"));
        frames(30);
        EXPECT_EQ(data()->getStarReward(0)->state, CState::Opened) << c.type;
        EXPECT_EQ(data()->haveStarReward(), 0) << c.type;
        ASSERT_TRUE(stacked(c.popup)) << c.type;
        const std::string type = c.type;
        if (type == "box") {
            EXPECT_EQ(manager()->getUi(c.popup)->getFromUiIntent().data, "3");
        }
        if (type == "bg") {
            // The popup is told the picture of the theme granted, the 2 that ladder() puts in a
            // "bg" stage.
            EXPECT_EQ(manager()->getUi(c.popup)->getFromUiIntent().data, "themeIcon(2).png");
            EXPECT_EQ(data()->getTheme(2)->state, CState::Opened);
            EXPECT_EQ(data()->haveTheme(), 1);
        }
        if (type == "gold") {
            ASSERT_EQ(game()->getItems().size(), 1u);
            // 100 is the reward ladder() gives stage 0.
            EXPECT_EQ(game()->getItems()[0].amount, 100);
        }
        EXPECT_TRUE(shown(part(cell(0), "Got"))) << c.type;
        EXPECT_FALSE(shown(part(cell(0), "ReceiveBtn"))) << c.type;
        manager()->popUI(c.popup);
        manager()->popUI(panel);
        frames(2);
    }
}

TEST_F(StarRewards, AStageNoLongerClaimableGrantsNothing) {
    ladder({CState::Complete, CState::Active});
    open(uiflag::Star, 1);
    frames(3);
    // Claimed elsewhere (the list after a level) while this cell still offers it.
    data()->receiveStarReward(0);
    // Drops whatever is pending before the tap, so an item found afterwards could only come from
    // the stale button. The cell was built while the stage was Complete and still shows it.
    game()->clearItems();
    tapVisible(part(cell(0), "ReceiveBtn"));
    frames(30);
    EXPECT_TRUE(game()->getItems().empty());
    EXPECT_FALSE(stacked(uiflag::GetItem));
}

TEST_F(StarRewards, AThemeRewardAlreadyOwnedKeepsOneThemeInUse) {
    ladder({CState::Complete, CState::Active}, {"bg"});
    data()->getStarRewards()[0].reward = 0;  // the theme in use
    open(uiflag::Star, 1);
    frames(3);
    tapVisible(part(cell(0), "ReceiveBtn"));
    frames(30);
    int inUse = 0;
    // New marks the theme in use. Claiming theme 0 again must leave it New rather than turn it
    // Opened, and must not count it as a new theme.
    for (const zone::Theme& theme : data()->getThemes()) inUse += theme.state == CState::New ? 1 : 0;
    EXPECT_EQ(inUse, 1);
    EXPECT_EQ(data()->getTheme(0)->state, CState::New);
    EXPECT_EQ(data()->haveTheme(), 0);
}

TEST_F(StarRewards, TheBackKeyOnTheTabAsksToLeaveTheGame) {
    open(uiflag::Star, 1);
    backKey();
    frames(5);
    EXPECT_TRUE(stacked(uiflag::Exit));
}

TEST_F(StarRewards, TheListAfterALevelOffersOnlyTheClaimableStagesBeforeTheActiveOne) {
    // Stage 4 is Complete but lies behind the Active stage 3, so it must be neither offered nor
    // claimed.
    ladder({CState::Opened, CState::Complete, CState::Complete, CState::Active, CState::Complete});
    open(uiflag::StarGame);
    frames(5);
    auto* panel = dynamic_cast<StarGameUI*>(live(uiflag::StarGame));
    ASSERT_NE(panel, nullptr);
    engine::ui::ListView* list = panel->getListView();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItemCount(), 3u) << "its own heading and stages 1 and 2";
    std::vector<int> tags;
    for (std::size_t i = 1; i < list->getItemCount(); ++i)
        tags.push_back(list->getItem(static_cast<std::ptrdiff_t>(i))->getChildByName("ReceiveBtn")->getTag());
    EXPECT_EQ(tags, (std::vector<int>{1, 2}));

    // Each claim takes its cell away; the last one closes the list.
    for (int round = 0; round < 2; ++round) {
        // Index 1 serves both rounds: item 0 is the heading, and once the first cell is removed
        // the next one moves up into its place.
        tapVisible(list->getItem(1)->getChildByName("ReceiveBtn"));
        frames(30);
        manager()->popUI(uiflag::GetItem);
        frames(30);
    }
    EXPECT_EQ(data()->getStarReward(1)->state, CState::Opened);
    EXPECT_EQ(data()->getStarReward(2)->state, CState::Opened);
    EXPECT_EQ(data()->getStarReward(4)->state, CState::Complete);
    EXPECT_FALSE(stacked(uiflag::StarGame));
}

} // namespace

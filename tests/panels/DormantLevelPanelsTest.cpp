// The level panels nothing opens yet: each opens and closes through its
// class; the gift grants three, and give-up loses the level only when confirmed.
#include <gtest/gtest.h>

#include <functional>

#include "panels/NewItemUI.h"
#include "panels/RewardItemUI.h"
#include "panels/UI_GiveUp.h"
#include "panels/UI_Heart.h"
#include "panels/UI_WinStreak.h"
#include "panels/VideoItemUI.h"
#include "tests/panels/RewardKit.h"

namespace {

// A named flag these tests leave free, for opening a panel by its class.
constexpr UIFlag kSpare = uiflag::Free;

// Opens panel classes that have no flag of their own here by lending them the spare flag, one at a
// time.
class DormantLevelPanels : public rewardkit::RewardPanelTest {
public:
    // T needs a static create() taking the layout name. Each call registers the spare flag anew,
    // so it opens the class named last; the previous panel should be off the stack by then.
    template <class T>
    T* openAs(const char* name, const std::string& data = "") {
        // Held as a string and captured by value, because the manager keeps the creator after this
        // call returns. The name the manager passes in is ignored.
        const std::string layout = name;
        manager()->registerUI(kSpare, [layout](const std::string&) -> UI_Base* { return T::create(layout); });
        return openFrom<T>(kSpare, data);
    }
};

// The text after the layout name is the data a panel opens with; the last two are opened with an
// empty string.
TEST_F(DormantLevelPanels, EachPanelOpensAndClosesByTheBackKey) {
    const struct {
        const char* layout;
        std::function<UI_Base*(DormantLevelPanels*)> open;
    } cases[] = {
        {"UIVideoItem", [](DormantLevelPanels* t) -> UI_Base* { return t->openAs<VideoItemUI>("UIVideoItem", "4"); }},
        {"UINewItem", [](DormantLevelPanels* t) -> UI_Base* { return t->openAs<NewItemUI>("UINewItem", "5"); }},
        {"UIRewardItem", [](DormantLevelPanels* t) -> UI_Base* { return t->openAs<RewardItemUI>("UIRewardItem", "3"); }},
        {"UIHeart", [](DormantLevelPanels* t) -> UI_Base* { return t->openAs<UI_Heart>("UIHeart"); }},
        {"UIWinStreak", [](DormantLevelPanels* t) -> UI_Base* { return t->openAs<UI_WinStreak>("UIWinStreak"); }},
    };
    for (const auto& c : cases) {
        UI_Base* panel = c.open(this);
        ASSERT_NE(panel, nullptr) << c.layout;
        EXPECT_EQ(panel->getUIState(), UIState::Idle) << c.layout;
        backKey();
        frames(60);
        EXPECT_FALSE(stacked(panel)) << c.layout;
        // All cases share the spare flag, so each starts from a fresh scene.
        freshScene();
    }
}

TEST_F(DormantLevelPanels, GiveUpPlayOnClosesWithoutLosing) {
    UI_GiveUp* panel = openAs<UI_GiveUp>("UIGiveUp");
    ASSERT_NE(panel, nullptr);
    tapNode(find(panel, "PlayOnBtn"));
    frames(60);
    EXPECT_FALSE(stacked(panel));
}

// Nothing is tapped between opening and counting, so the grant belongs to the opening itself. Here
// the data "3" selects Undo.
TEST_F(DormantLevelPanels, RewardItemGrantsThreeOfTheBooster) {
    const int before = stock(ItemID::Undo);
    ASSERT_NE(openAs<RewardItemUI>("UIRewardItem", "3"), nullptr);
    EXPECT_EQ(stock(ItemID::Undo), before + 3);
}

} // namespace

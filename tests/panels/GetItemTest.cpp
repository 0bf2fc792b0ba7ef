// The items-received popup: the grid it picks for the collected items, the
// cells it fills, the list it empties, its sound and its 1.5 s life.
#include <gtest/gtest.h>

#include "platform/ui/Layout.h"
#include "tests/panels/RewardKit.h"

namespace {

using rewardkit::RewardPanelTest;

// Fills the game's list of collected items, opens the popup and reads back the grid it built.
class GetItemTest : public RewardPanelTest {
protected:
    static Mgr_Game* game() { return Mgr_Game::getInstance(); }
    // Pushed as the star rewards and the booster offer open it.
    static UI_GetItem* show() {
        manager()->showGetItemUI(1000);
        return dynamic_cast<UI_GetItem*>(manager()->getUi(uiflag::GetItem));
    }
    // Matches names that begin with GetItem, since rfind from position 0 can only match at the
    // start. Null means that the popup made no grid, as it does for an empty list.
    static engine::Node* grid(UI_GetItem* panel) {
        for (engine::Node* node : panel->getInfoPanel()->getChildren())
            if (node->getName().rfind("GetItem", 0) == 0) return node;
        return nullptr;
    }
};

TEST_F(GetItemTest, ShowsAtMostSixItemsEmptiesTheListAndChimesOnlyWithItems) {
    // Seven distinct names, so none merges into another.
    const char* names[] = {"Gold", "Undo", "Refresh", "Hint", "AddGrid", "Heart", "Star"};
    // A null grid name means that no grid is expected. Seven items still give the six-cell grid,
    // so the seventh is never drawn.
    struct Case {
        int items;
        const char* grid;
        int cells;
        int chimes;
    } cases[] = {{0, nullptr, 0, 0}, {1, "GetItem1", 1, 1}, {6, "GetItem6", 6, 1}, {7, "GetItem6", 6, 1}};
    for (const Case& c : cases) {
        freshScene();
        // Clears the recorded sounds, so that plays() counts this case alone.
        audioCalls->clearCalls();
        game()->clearItems();
        // Item i gets the amount i + 1, so every cell has its own icon and number and a wrong
        // order shows: cell 2 must hold Refresh with 3.
        for (int i = 0; i < c.items; ++i) game()->addItem(names[i], i + 1, 0);
        UI_GetItem* panel = show();
        ASSERT_NE(panel, nullptr);
        engine::Node* shown = grid(panel);
        if (!c.grid) {
            EXPECT_EQ(shown, nullptr);
        } else {
            ASSERT_NE(shown, nullptr) << c.items;
            EXPECT_EQ(shown->getName(), c.grid);
            // Both grid sizes sit at the same place in the panel, with a small tolerance as
            // positions are floats.
            EXPECT_NEAR(shown->getPosition().x, 220, 0.01);
            EXPECT_NEAR(shown->getPosition().y, 330, 0.01);
            for (int i = 0; i < c.cells; ++i) {
                engine::Node* cell = shown->seekByName("Item_" + std::to_string(i));
                ASSERT_NE(cell, nullptr) << i;
                EXPECT_EQ(frameOf(cell->seekByName("Icon")), std::string(names[i]) + ".png");
                EXPECT_EQ(textOf(cell->seekByName("Num")), std::to_string(i + 1));
            }
        }
        // The whole list is emptied, including a seventh item that had no cell; otherwise it would
        // turn up in the next popup.
        EXPECT_TRUE(game()->getItems().empty()) << c.items << " items";
        EXPECT_EQ(plays("sound/reward.wav"), c.chimes) << c.items << " items";
    }
}

TEST_F(GetItemTest, BoughtHintShowsItsIconAndCount) {
    game()->addItem(ItemID::Hint, 10, 0);
    UI_GetItem* panel = show();
    ASSERT_NE(panel, nullptr);
    engine::Node* cell = grid(panel)->seekByName("Item_0");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(frameOf(cell->seekByName("Icon")), "Hint.png");
    EXPECT_EQ(textOf(cell->seekByName("Num")), "10");
}

TEST_F(GetItemTest, HeartsAreWrittenAsTimeOtherItemsAsCounts) {
    // Heart amounts are seconds: 5400 is 3600 + 1800 and reads 1h30m, while 30 is written as it
    // stands. Gold with 3600 shows that the time format depends on the item and not on the size of
    // the number.
    struct Case {
        const char* id;
        int amount;
        const char* text;
    } cases[] = {{"Heart", 30, "30"}, {"Heart", 3600, "1h"}, {"Heart", 5400, "1h30m"}, {"Gold", 3600, "3600"}};
    // Opened with no items, as the panel is only needed for calling createItemNode.
    UI_GetItem* panel = show();
    ASSERT_NE(panel, nullptr);
    for (const Case& c : cases) {
        // A bare cell with just the two children that createItemNode fills; it finds them by name,
        // so the names must be set before the call.
        engine::Node* cell = engine::ui::Layout::create();
        auto* icon = engine::ui::ImageView::create();
        icon->setName("Icon");
        cell->addChild(icon);
        auto* num = engine::ui::Text::create();
        num->setName("Num");
        cell->addChild(num);
        Item item;
        item.id = c.id;
        item.amount = c.amount;
        panel->createItemNode(item, cell);
        EXPECT_EQ(textOf(num), c.text) << c.id << " " << c.amount;
        EXPECT_EQ(frameOf(icon), std::string(c.id) + ".png");
    }
}

TEST_F(GetItemTest, LeavesByItselfAfterOneAndAHalfSecondsAndIgnoresTheBackKey) {
    game()->addItem(ItemID::Gold, 5, 0);
    UI_GetItem* panel = show();
    // The popup removes itself during the test. This reference keeps the object alive, so its
    // state can still be read after it has left the stack.
    const engine::RefPtr<UI_GetItem> keep(panel);
    frames(30);
    backKey();
    // At sixty frames a second 1.5 s is 90 frames: 30 + 58 = 88 falls just short of it, and the
    // four frames further down pass it.
    frames(58);
    EXPECT_NE(panel->getUIState(), UIState::Exit) << "the back key is ignored";
    frames(4);
    EXPECT_EQ(panel->getUIState(), UIState::Exit);
    frames(40);
    EXPECT_FALSE(stacked(panel));
}

} // namespace

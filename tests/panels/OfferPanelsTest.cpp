// The booster, revive and extra-slot offers over the in-level screen: their
// prices, what Gold and each video answer do, and the free row.
#include <gtest/gtest.h>

#include <string>

#include "storage/CState.h"
#include "tests/support/OfferKit.h"

namespace {

// Builds on the offer kit with one opener for each offer. Each returns the panel on the stack, or
// null if it did not open, and endLevel() clears up between the cases of a loop.
class OfferPanels : public offerkit::OfferTest {
protected:
    // The level's screen and every panel gone, for the next case's level.
    static void endLevel() {
        // The model is reset while its screen still exists, because removing the panels takes away
        // the way to reach it.
        if (auto* s = dynamic_cast<UI_Game*>(manager()->getUi(uiflag::Game)))
            if (Model* m = s->getModel()) m->resetData();
        manager()->removeAllUI(nullptr);
        frames(2);
    }
    // Goes through the game's state, as a full level would. The revive count is set first because
    // the offer's price depends on it.
    UI_Base* openRevive(int revivesSoFar) {
        game()->getGameInfo().reviveAmount = revivesSoFar;
        game()->setState(game::GotoRevive);
        settle();
        return stacked(uiflag::Revive);
    }
    UI_Base* openAddGrid() {
        manager()->showUI(uiflag::AddGrid, "");
        settle();
        return stacked(uiflag::AddGrid);
    }
    // The booster button of an unlocked booster with no stock, tapped.
    UI_Base* openBooster(UI_Game* screen, ItemID id, int freeUses = 0) {
        Item* item = data()->getItem(id);
        item->state = CState::Unlocked;
        item->amount = 0;
        item->free_amount = freeUses;
        screen->updateProp(id, false);
        engine::Node* button = screen->getProps()->seekByName(itemName(id))->seekByName("Prop");
        const engine::Size size = button->getContentSize();
        // Taps take world coordinates, so the button's centre is converted from its own space.
        tap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        settle();
        return stacked(uiflag::Prop);
    }
};

// The price is 100 + 50 for each revive so far: five revives give 100 + 250 = 350.
TEST_F(OfferPanels, RevivePriceRisesFiftyWithEachReviveOfTheLevel) {
    playing();
    const struct {
        int revives;
        const char* price;
    } cases[] = {{0, "100"}, {1, "150"}, {2, "200"}, {5, "350"}};
    for (const auto& c : cases) {
        UI_Base* offer = openRevive(c.revives);
        ASSERT_NE(offer, nullptr) << c.revives;
        EXPECT_EQ(textOf(offer, "ReviveBtn", "Num"), c.price) << c.revives;
        // Popped directly, since closing the offer like a player would lose the level and end the
        // loop.
        manager()->popUI(offer);
    }
}

// One revive has been used, so the price is 150. The same offer is tried with 149 and then with
// 150, which also shows that a refused purchase leaves it working.
TEST_F(OfferPanels, ReviveForGoldSpendsThePriceOnlyWhenThereIsEnough) {
    playing();
    setGold(149);
    openRevive(1);
    tapOn(uiflag::Revive, "ReviveBtn");
    settle();
    EXPECT_EQ(gold(), 149) << "short by one: nothing spent";
    EXPECT_TRUE(idle(uiflag::Revive)) << "and the offer stays";

    setGold(150);
    tapOn(uiflag::Revive, "ReviveBtn");
    settle();
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(stacked(uiflag::Revive), nullptr);
    // The count goes from the 1 set at the start to 2, which makes the next revive dearer.
    EXPECT_EQ(game()->getGameInfo().reviveAmount, 2);
    EXPECT_NE(game()->getState(), game::GotoFail);
}

TEST_F(OfferPanels, ReviveVideoAnswers) {
    // Answer 1 revives and counts it, 2 closes the offer and loses the level, and 0 leaves the
    // offer open with nothing changed, so the player can choose again.
    const struct {
        int answer;
        bool offerStays;
        int revivesAfter;
        bool lost;
    } cases[] = {{1, false, 1, false}, {2, false, 0, true}, {0, true, 0, false}};
    for (const auto& c : cases) {
        playing();
        videoLoaded(true);
        openRevive(0);
        tapOn(uiflag::Revive, "VideoBtn");
        // Makes sure the tap really started a video; without one pending, the answer below would
        // prove nothing.
        ASSERT_TRUE(Mgr_Ads::getInstance()->isVideoPending()) << c.answer;
        answer(c.answer);
        settle();
        settle();
        EXPECT_EQ(stacked(uiflag::Revive) != nullptr, c.offerStays) << c.answer;
        if (c.offerStays) {
            EXPECT_TRUE(idle(uiflag::Revive)) << c.answer;
        }
        EXPECT_EQ(game()->getGameInfo().reviveAmount, c.revivesAfter) << c.answer;
        EXPECT_EQ(game()->getState() == game::GotoFail, c.lost) << c.answer;
        // Each case ends in a different state, so the next needs a level of its own.
        endLevel();
    }
}

// Both ways out count as declining, and so must end in the same state.
TEST_F(OfferPanels, ReviveDeclinedByCloseOrBackKeyLosesTheLevel) {
    for (bool byBackKey : {false, true}) {
        playing();
        openRevive(0);
        if (byBackKey) backKey();
        else tapOn(uiflag::Revive, "ExitBtn");
        settle();
        EXPECT_EQ(stacked(uiflag::Revive), nullptr) << byBackKey;
        EXPECT_EQ(game()->getState(), game::GotoFail) << byBackKey;
        endLevel();
    }
}

// The answer arrives after its panel has gone and must not reach the level: the revive count stays
// 0, and the state stays GotoRevive, so the level is neither revived nor lost.
TEST_F(OfferPanels, AVideoAnswerAfterTheOfferLeftGrantsNothing) {
    playing();
    videoLoaded(true);
    openRevive(0);
    tapOn(uiflag::Revive, "VideoBtn");
    // The panels go as in a scene change while the video plays.
    UI_Base* offer = stacked(uiflag::Revive);
    ASSERT_NE(offer, nullptr);
    manager()->popUI(offer);
    answer(1);
    settle();
    EXPECT_EQ(game()->getGameInfo().reviveAmount, 0);
    EXPECT_EQ(game()->getState(), game::GotoRevive);
}

// The extra slot raises the places from 7 to 8, whether bought or earned by a watched video.
TEST_F(OfferPanels, ExtraSlotAnswers) {
    // -1: the slot for Gold; else the video's answer.
    const struct {
        int answer;
        bool offerStays;
        int places;
    } cases[] = {{-1, false, 8}, {1, false, 8}, {2, false, 7}, {0, true, 7}};
    // Gold starts at 250 in every case and the slot costs 200, so the purchase leaves 50 and the
    // video cases must leave all 250.
    for (const auto& c : cases) {
        UI_Game* screen = playing();
        setGold(250);
        videoLoaded(true);
        ASSERT_NE(openAddGrid(), nullptr);
        EXPECT_EQ(textOf(stacked(uiflag::AddGrid), "AddGridBtn", "Num"), "200");
        if (c.answer < 0) {
            tapOn(uiflag::AddGrid, "AddGridBtn");
        } else {
            // As with the revive, 2 closes the offer without a slot and 0 keeps it open.
            tapOn(uiflag::AddGrid, "VideoBtn");
            answer(c.answer);
        }
        settle();
        settle();
        EXPECT_EQ(stacked(uiflag::AddGrid) != nullptr, c.offerStays) << c.answer;
        EXPECT_EQ(screen->getModel()->getPlaceCount(), c.places) << c.answer;
        EXPECT_EQ(gold(), c.answer < 0 ? 50 : 250) << c.answer;
        endLevel();
    }
}

// With 199 against a price of 200, the tap must spend nothing, add no slot and leave the offer
// ready for another choice.
TEST_F(OfferPanels, ExtraSlotShortOfGoldStaysOpen) {
    UI_Game* screen = playing();
    setGold(199);
    openAddGrid();
    tapOn(uiflag::AddGrid, "AddGridBtn");
    settle();
    EXPECT_EQ(gold(), 199);
    EXPECT_TRUE(idle(uiflag::AddGrid));
    EXPECT_EQ(screen->getModel()->getPlaceCount(), Model::kDefaultPlaces);
}

// Five cost 540 instead of 600 and ten 960 instead of 1200. Seven is no bundle and gets the price
// of a single one, so the count has to be 1, 5 or 10 for the price to fit it.
TEST_F(OfferPanels, CountPriceByBundle) {
    const struct {
        int n, gold;
    } cases[] = {{1, 120}, {5, 540}, {10, 960}, {7, 120}};
    for (const auto& c : cases) EXPECT_EQ(UI_Prop::countPrice(c.n), c.gold) << c.n;
}

// Checks the offer as it opens, with no free use, so all three bundles are in place.
TEST_F(OfferPanels, BoosterRowsShowTheBundlesAndTheirPrices) {
    UI_Game* screen = playing();
    UI_Base* offer = openBooster(screen, ItemID::Refresh);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(textOf(offer, "InfoPanel", "Name"), LocalData::getInstance()->getItemInfo(ItemID::Refresh)["name"].GetString());
    const char* prices[] = {"120", "540", "960"};
    for (int i = 0; i < 3; ++i) {
        engine::Node* row = offer->seekByName("Good_" + std::to_string(i));
        ASSERT_NE(row, nullptr);
        // The button's tag carries the number of boosters in the bundle: 1, 5 and 10. The first
        // row is a case apart because i * 5 would give 0.
        EXPECT_EQ(row->seekByName("BuyBtn")->getTag(), i == 0 ? 1 : i * 5) << i;
        EXPECT_EQ(textOf(row, "BuyBtn", "Price"), prices[i]) << i;
    }
}

TEST_F(OfferPanels, FreeRowReplacesTheMiddleBundleOnlyWithAFreeUseFewLevelsPassedAndAVideo) {
    // The first case meets all three conditions and each of the others breaks just one. Levels
    // passed must be below 15: 14 still gives the free row, 15 does not.
    const struct {
        int freeUses;
        int passed;
        bool video;
        bool freeRow;
    } cases[] = {{1, 14, true, true}, {0, 14, true, false}, {1, 15, true, false}, {1, 14, false, false}};
    UI_Game* screen = playing();
    for (const auto& c : cases) {
        // Set before the offer opens, so that it finds these values when it lays out its rows.
        data()->getPlayer().pass_level = c.passed;
        videoLoaded(c.video);
        UI_Base* offer = openBooster(screen, ItemID::Hint, c.freeUses);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->seekByName("GoodFree")->isVisible(), c.freeRow) << c.freeUses << c.passed << c.video;
        // The free row and the middle bundle swap places, so exactly one of the two is visible.
        EXPECT_EQ(offer->seekByName("Good_1")->isVisible(), !c.freeRow) << c.freeUses << c.passed << c.video;
        // Closes the offer so the next case opens a new one and does not read the rows of the
        // last.
        backKey();
        settle();
        ASSERT_EQ(stacked(uiflag::Prop), nullptr);
    }
}

// 1000 - 540 = 460. The five boosters go both into the stock and into the list of collected items.
TEST_F(OfferPanels, BuyingFiveUndoSpends540AndAddsFive) {
    UI_Game* screen = playing();
    setGold(1000);
    openBooster(screen, ItemID::Undo);
    UI_Base* offer = stacked(uiflag::Prop);
    ASSERT_NE(offer, nullptr);
    // Every row has a BuyBtn, so the row is found first and the button inside it.
    engine::Node* buy = offer->seekByName("Good_1")->seekByName("BuyBtn");
    const engine::Size size = buy->getContentSize();
    tap(buy->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    settle();
    EXPECT_EQ(gold(), 460);
    EXPECT_EQ(data()->getItem(ItemID::Undo)->amount, 5);
    ASSERT_EQ(game()->getItems().size(), 1u);
    EXPECT_EQ(game()->getItems()[0].amount, 5);
    EXPECT_EQ(stacked(uiflag::Prop), nullptr) << "the offer leaves even before the items panel exists";
    EXPECT_EQ(screen->getUIState(), UIState::Idle);
}

// One offer takes all three answers in turn.
TEST_F(OfferPanels, BoosterVideoWatchedGrantsOneAndUsesAFreeUse) {
    UI_Game* screen = playing();
    data()->getPlayer().pass_level = 3;
    videoLoaded(true);
    openBooster(screen, ItemID::Hint, 2);
    // The watched video comes last because it closes the offer. The failed and the cancelled one
    // must leave it idle, or the next tap would find nothing to press.
    for (int result : {0, 2, 1}) {
        tapOn(uiflag::Prop, "VideoBtn");
        answer(result);
        settle();
        settle();
        if (result != 1) {
            EXPECT_TRUE(idle(uiflag::Prop)) << result;
        }
    }
    // Only the watched video counts: the stock goes from 0 to 1 and the free uses from 2 to 1.
    EXPECT_EQ(data()->getItem(ItemID::Hint)->amount, 1);
    EXPECT_EQ(data()->getItem(ItemID::Hint)->free_amount, 1);
    EXPECT_EQ(stacked(uiflag::Prop), nullptr);
}

// The offer is pushed with its data directly, as the booster buttons would not send such values.
TEST_F(OfferPanels, BoosterOfferWithoutABoosterIdClosesAndGrantsNothing) {
    UI_Game* screen = playing();
    setGold(1000);
    // Covers empty text, zero, numbers that name no booster, a negative, plain letters and a
    // number too large for a 32-bit int. "3x" must be refused as a whole and not read as 3.
    for (const char* bad : {"", "0", "2", "6", "-3", "abc", "3x", "99999999999"}) {
        UiIntent intent;
        intent.flag = uiflag::Prop;
        intent.data = bad;
        manager()->pushUI(intent, screen);
        settle();
        // Checked after every push, so an offer that stays open is reported with the text that
        // caused it.
        EXPECT_EQ(stacked(uiflag::Prop), nullptr) << "'" << bad << "'";
    }
    EXPECT_EQ(gold(), 1000);
    EXPECT_TRUE(game()->getItems().empty());
}

} // namespace

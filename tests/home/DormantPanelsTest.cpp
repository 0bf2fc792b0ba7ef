// The panels and map nodes nothing in the game opens yet: their counts,
// bands and positions, each panel opening and closing through its class,
// and the free-gold panel granting only through its buttons within the count.
#include <gtest/gtest.h>

#include <functional>


#include "home/Balloon.h"
#include "home/FlowerRewardUI.h"
#include "home/LackStarUI.h"
#include "home/MapNode.h"
#include "home/UI_Christmas.h"
#include "home/UI_DailyReward.h"
#include "home/UI_FlowerRoom.h"
#include "home/UI_Free.h"
#include "home/UI_Magic.h"
#include "home/UI_MagicMap.h"
#include "home/UI_Main.h"
#include "home/UI_Online.h"
#include "storage/CState.h"
#include "storage/Flower.h"
#include "tests/support/HomeKit.h"

namespace {

// A named flag these tests leave free, for opening a panel by its class.
constexpr UIFlag kSpare = uiflag::Free;

// Must differ from kSpare, because the opener and the panel under test are registered and stacked
// at the same time.
constexpr UIFlag kOpener = 3;

// Opens panels that have no flag of their own. openAs() lends the spare flag to a panel class and
// pushes it from a probe, and freshScene() clears the stack so the next panel can use the same
// flag. The members are public because the table of openers calls them through a plain
// DormantPanels pointer, which C++ does not allow for protected members inside a derived test.
class DormantPanels : public homekit::HomeTest {
public:
    // Pushed from an idle probe panel that stays beneath.
    template <class T>
    T* openAs(const char* name, const std::string& data = "") {
        const std::string layout = name;
        // The factory ignores the name it is given and uses the layout passed to openAs(). It
        // holds its own copy of the text, since the manager keeps the factory after this call
        // returns.
        manager()->registerUI(kSpare, [layout](const std::string&) -> UI_Base* { return T::create(layout); });
        probe(kOpener, 6, 6, 0, 0);
        UI_Base* opener = open(kOpener);
        if (!opener) return nullptr;
        opener->pushUI(kSpare, PushMode::AfterAnim, UIState::Cover, data, "hide", "show");
        frames(40);
        // Null if the panel did not open or is of another class, so callers check it before use.
        return dynamic_cast<T*>(manager()->getUi(kSpare));
    }
    // Clearing the manager alone is not enough: a new scene has to be created, stored in the
    // fixture and run before another panel can be pushed. Storage is not touched, so gold and
    // daily counts carry over.
    void freshScene() {
        manager()->onClear(false);
        scene = manager()->createSingletonScene();
        engine::Director::getInstance()->runWithScene(scene);
        frames(1);
    }
    static bool stacked(UI_Base* panel) { return panel && manager()->isStacked(panel); }
    static engine::Node* find(UI_Base* panel, const char* name) { return panel->getRootNode()->seekByName(name); }
    static int stock(ItemID id) { return data()->getItem(id)->amount; }
};

TEST(WorldMap, IslandsStackInCyclesOfSeven) {
    // Heights exist for indexes 0 to 6, and anything outside gives 0. The seven add up to 5150,
    // which is why a key of 20 gives no more than a key of 7.
    EXPECT_EQ(MapNode::getH(0), 700);
    EXPECT_EQ(MapNode::getH(6), 650);
    EXPECT_EQ(MapNode::getH(7), 0);
    EXPECT_EQ(MapNode::getH(-1), 0);
    EXPECT_EQ(MapNode::countYByKey(7), 5150);
    EXPECT_EQ(MapNode::countYByKey(20), 5150);
    EXPECT_EQ(MapNode::countZorder(8), 992);
    const struct {
        int key;
        // Full cycles are added first, then the heights within the cycle. Key 8 is 5150 + 700 =
        // 5850, and key 15 is 2 * 5150 + 700 = 11000.
        float y;
    } cases[] = {{0, 0}, {1, 700}, {7, 5150}, {8, 5850}, {15, 11000}};
    for (const auto& c : cases) {
        engine::RefPtr<MapNode> island(MapNode::create());
        island->onInit(c.key, nullptr);
        EXPECT_EQ(island->getPosition(), engine::Vec2(540, c.y)) << c.key;
        // Later islands lie behind earlier ones, as each key lowers the order by one.
        EXPECT_EQ(island->getLocalZOrder(), 1000 - c.key);
        EXPECT_EQ(island->getIslandIndex(), c.key % 7);
    }
}

TEST_F(DormantPanels, BalloonTurnsInsteadOfLeavingItsArea) {
    const engine::Rect game(0, 0, 810, 1440);
    EXPECT_TRUE(Balloon::canStepTo(game, engine::Vec2(400, 700)));
    // The limits themselves count as outside: y of 300 or 1040, and x of 0 or 810, are all
    // refused.
    for (const engine::Vec2& p : {engine::Vec2(400, 300), engine::Vec2(400, 1040), engine::Vec2(0, 700), engine::Vec2(810, 700)})
        EXPECT_FALSE(Balloon::canStepTo(game, p)) << p.x << "," << p.y;

    engine::RefPtr<Balloon> balloon(Balloon::create());
    balloon->onInit(nullptr);
    balloon->setGameRect(game);
    balloon->startMove();
    scene->addChild(balloon.get());
    // Gives the balloon time to finish its start and begin wandering. The steps below depend on
    // that state, which is asserted after the first one.
    frames(200);
    // One update moves the balloon by 2. Heading up from 1039 it would reach 1041, past the limit
    // of 1040, so it stays exactly where it was. Heading down it reaches 1037, compared with a
    // small tolerance because the step comes from the angle in floating point.
    balloon->setPosition(engine::Vec2(400, 1039));
    balloon->setAngle(3.14159265f / 2);
    balloon->onUpdate(1.0f / 60);
    ASSERT_EQ(balloon->getState(), Balloon::Wander);
    EXPECT_EQ(balloon->getPosition(), engine::Vec2(400, 1039)) << "a step out of the area is not taken";
    balloon->setAngle(-3.14159265f / 2);
    balloon->onUpdate(1.0f / 60);
    EXPECT_NEAR(balloon->getPosition().y, 1037, 0.01);
}

TEST(OnlineReward, AmountFollowsTheLevelBand) {
    // Bands 1 and 3 give 30, 4 and 5 give 20, and 6 gives 15. Bands 0 and 9 lie outside the table
    // and fall back to 20.
    const struct {
        int band, amount;
    } cases[] = {{1, 30}, {3, 30}, {4, 20}, {5, 20}, {6, 15}, {0, 20}, {9, 20}};
    for (const auto& c : cases) EXPECT_EQ(UI_Online::getAmount(10, c.band), c.amount) << c.band;
}

TEST(DormantPure, StartTargetLevelDataAndFlowerClips) {
    EXPECT_EQ(UI_Main::startTarget(1), uiflag::Game);
    EXPECT_EQ(UI_Main::startTarget(4), uiflag::Farm);
    // Only the empty text and exactly "-1" mean that no level was passed. The text is not read as
    // a number, so "-12" and even "x" count as level data.
    for (const char* data : {"", "-1"}) EXPECT_FALSE(UI_Magic::isLevelData(data)) << data;
    for (const char* data : {"12", "-12", "x"}) EXPECT_TRUE(UI_Magic::isLevelData(data)) << data;
    // The clips run in a ring, with the last leading back to the first.
    EXPECT_EQ(UI_FlowerRoom::nextClip("idle_0"), "idle_1");
    EXPECT_EQ(UI_FlowerRoom::nextClip("idle_1"), "idle_2");
    EXPECT_EQ(UI_FlowerRoom::nextClip("idle_2"), "idle_0");
}

TEST_F(DormantPanels, EachPanelOpensAndClosesByTheBackKey) {
    // Each row holds a function because the panel class is a template argument and cannot be
    // stored as data.
    const struct {
        const char* layout;
        std::function<UI_Base*(DormantPanels*)> open;
    } cases[] = {
        {"UIChristmas", [](DormantPanels* t) -> UI_Base* { return t->openAs<UI_Christmas>("UIChristmas"); }},
        {"UIFree", [](DormantPanels* t) -> UI_Base* { return t->openAs<UI_Free>("UIFree"); }},
        {"UIDailyReward", [](DormantPanels* t) -> UI_Base* { return t->openAs<UI_DailyReward>("UIDailyReward"); }},
        {"UIOnline", [](DormantPanels* t) -> UI_Base* { return t->openAs<UI_Online>("UIOnline"); }},
        {"UIMagic", [](DormantPanels* t) -> UI_Base* { return t->openAs<UI_Magic>("UIMagic"); }},
        {"UIMagicMap", [](DormantPanels* t) -> UI_Base* { return t->openAs<UI_MagicMap>("UIMagicMap"); }},
        {"UIFlowerRoom", [](DormantPanels* t) -> UI_Base* { return t->openAs<UI_FlowerRoom>("UIFlowerRoom"); }},
        {"UIFlowerReward", [](DormantPanels* t) -> UI_Base* { return t->openAs<FlowerRewardUI>("UIFlowerReward"); }},
        {"UILackStar", [](DormantPanels* t) -> UI_Base* { return t->openAs<LackStarUI>("UILackStar"); }},
    };
    for (const auto& c : cases) {
        UI_Base* panel = c.open(this);
        ASSERT_NE(panel, nullptr) << c.layout;
        EXPECT_EQ(panel->getUIState(), UIState::Idle) << c.layout;
        backKey();
        frames(60);
        EXPECT_FALSE(stacked(panel)) << c.layout;
        // Every row uses the same spare flag and opener, so the stack is emptied before the next
        // one.
        freshScene();
    }
}

TEST_F(DormantPanels, FreeGoldIsGrantedOnlyByItsButtonsWithinTheDailyCount) {
    // Starts from no gold and one free use, so a single grant shows in both numbers.
    data()->getItem(ItemID::Gold)->amount = 0;
    data()->getPlayer().free_gold = 1;
    UI_Free* panel = openAs<UI_Free>("UIFree");
    ASSERT_NE(panel, nullptr);
    backKey();
    frames(60);
    EXPECT_EQ(stock(ItemID::Gold), 0) << "the back key grants nothing";
    EXPECT_EQ(data()->getPlayer().free_gold, 1);
    freshScene();

    panel = openAs<UI_Free>("UIFree");
    tapNode(find(panel, "ConfirmBtn"));
    // Gold and count are checked before any frame runs: the grant happens in the tap itself, not
    // when the panel has closed.
    EXPECT_EQ(stock(ItemID::Gold), UI_Free::kGold);
    EXPECT_EQ(data()->getPlayer().free_gold, 0);
    frames(60);
    freshScene();

    panel = openAs<UI_Free>("UIFree");
    // Calls the grant directly with the count at zero. It must report failure and change nothing,
    // so the count does not go below zero.
    EXPECT_FALSE(panel->getGold(true)) << "no use left";
    EXPECT_EQ(stock(ItemID::Gold), UI_Free::kGold);
    EXPECT_EQ(data()->getPlayer().free_gold, 0);
}

TEST_F(DormantPanels, ChristmasRewardTextCountsLevelsLeft) {
    // Three of ten levels are done, so seven are left. Only the digit is looked for because the
    // wording depends on the language, and neither 10 nor 3 contains a 7.
    const std::string left = UI_Christmas::rewardText(CState::Active, 10, 3);
    EXPECT_NE(left.find('7'), std::string::npos) << left;
    EXPECT_EQ(UI_Christmas::rewardText(CState::Received, 10, 10), LocalData::getInstance()->getText("Received"));
}

TEST_F(DormantPanels, AFlowerAtItsTopLevelGetsNoArmature) {
    UI_FlowerRoom* panel = openAs<UI_FlowerRoom>("UIFlowerRoom");
    ASSERT_NE(panel, nullptr);
    zone::Flower flower;
    // The record is changed by the call: the level goes in as 3 and comes back as 2, while no
    // armature is returned.
    flower.lvl = 3;
    EXPECT_EQ(panel->createFlower(flower, 1, 3), nullptr);
    EXPECT_EQ(flower.lvl, 2);
}

} // namespace

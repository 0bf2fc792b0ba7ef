// The in-level screen on the one scene over the shipped layout: the score
// bar and stars, the booster buttons, the back key, the words closing panels
// hand back, and the level-flow manager's links once the screen has left.
#include <limits>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/DateTime.h"
#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "game/UI_Game.h"
#include "game/UI_Tutorial.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/base/RandomHelper.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "platform/scene/SpriteFrameCache.h"
#include "scene/Mgr_Sound.h"
#include "storage/CState.h"
#include "storage/Item.h"
#include "storage/ItemID.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"
#include "tests/support/BoardTestKit.h"
#include "tests/support/LoadedSceneKit.h"

namespace {

using scenekit::Probe;

// Common ground for the tests of the level screen. SetUp puts the shared managers and storage into
// a known state, open() fills the level document and pushes a real UI_Game, and openPlaying()
// steps frames until the level is in play. A test then acts through taps, the back key or direct
// calls, lets frames pass, and reads the result from the screen's nodes, the stored items or the
// manager. The managers are singletons, so what a test leaves in them would reach the next one
// unless TearDown clears it.
class ScreenTest : public scenekit::LoadedSceneTest {
protected:
    // The base set-up comes first and its tear-down last. Screen factories and booster stocks have
    // to be in place before a test pushes the screen.
    void SetUp() override {
        LoadedSceneTest::SetUp();
        // A fixed seed makes random draws repeat from run to run.
        engine::RandomHelper::seed(12345);
        game()->onClear(false);
        game()->onInit();
        manager()->registerUI(uiflag::Game, [](const std::string& name) -> UI_Base* { return UI_Game::create(name); });
        // The panels the screen opens, each a probe that stays until told.
        for (UIFlag flag : {uiflag::Prop, uiflag::Supply, uiflag::Pause, uiflag::Pass}) probe(flag, 6, 6, 0, 0);
        // A stock of two lets a test tell one use (1 left) from none (2 left), and keeps a single
        // use away from zero, where a tap opens an offer instead.
        for (ItemID id : {ItemID::Undo, ItemID::Refresh, ItemID::Hint}) setItem(id, CState::Unlocked, 2);
        // The callback reads the member when it is called, so a test may change videoReady after
        // the screen is open. It captures this, so it must not outlive the fixture.
        UI_Game::setVideoReady([this] { return videoReady; });
    }

    // The video callback goes first because it points into this fixture. The scene manager is
    // cleared before the level manager, and the base tear-down runs when both are done.
    void TearDown() override {
        UI_Game::setVideoReady(nullptr);
        manager()->onClear(false);
        game()->onClear(false);
        // Leaves an empty object in the shared document, so the next test does not start with this
        // test's level.
        game()->getLevelDoc().SetObject();
        LoadedSceneTest::TearDown();
    }

    static Mgr_Game* game() { return Mgr_Game::getInstance(); }
    static StorageData* data() { return StorageData::getInstance(); }

    // Writes the stored record only. With a screen already open, the button is brought up to date
    // by updateProp or by a panel handing back "supply".
    static void setItem(ItemID id, int state, int amount, int freeUses = 0) {
        Item* item = data()->getItem(id);
        item->state = state;
        item->amount = amount;
        item->free_amount = freeUses;
    }

    // The screen of level `level` over a small board, pushed as the scene change does.
    UI_Game* open(int level = 5) {
        // The document and level number are set before the push, so the screen finds both when it
        // is created. EXPECT is used because an ASSERT cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(JsonTool::parse(game()->getLevelDoc(), boardkit::levelDoc(3, 2, {boardkit::row(6)})));
        game()->setLevel(level);
        auto* screen = dynamic_cast<UI_Game*>(manager()->pushUI(uiflag::Game, 1000, 0));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Waits for the playing state instead of a fixed time, and gives up after 600 frames so that a
    // stuck start fails with the state printed. Another 20 frames pass before the test gets the
    // screen.
    UI_Game* openPlaying(int level = 5) {
        UI_Game* screen = open(level);
        for (int i = 0; i < 600 && !game()->isPlaying(); ++i) frames(1);
        EXPECT_TRUE(game()->isPlaying()) << "state " << game()->getState();
        frames(20);
        return screen;
    }

    // The named node is the whole button and its visibility tells whether the booster is offered.
    // The "Prop" image inside it carries the label and the video mark, and is what the tests tap.
    static engine::Node* button(UI_Game* s, const char* name) { return s->getProps()->seekByName(name); }
    static engine::ui::ImageView* prop(UI_Game* s, const char* name) {
        return dynamic_cast<engine::ui::ImageView*>(button(s, name)->seekByName("Prop"));
    }
    static std::string label(UI_Game* s, const char* name) {
        return dynamic_cast<engine::ui::Text*>(prop(s, name)->seekByName("Text"))->getString();
    }
    static bool videoShown(UI_Game* s, const char* name) {
        return prop(s, name)->seekByName("VideoPanel")->isVisible();
    }
    // Half the content size is the node's centre in its own space, so a 120 by 120 node is tapped
    // at (60, 60) before conversion to world space. This holds whatever the node's anchor or
    // parent is.
    static void tapNode(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    static UI_Base* top() { return manager()->getTopUI(); }
    // "Endless" is a language key; a stock is shown as it is.
    static std::string shown(const std::string& label) {
        // Going through the language table keeps the expectation right in any language, while "7"
        // or "+" passes unchanged.
        return label == "Endless" ? LocalData::getInstance()->getText(label) : label;
    }

    bool videoReady = false;
};

// --- score and stars

TEST_F(ScreenTest, ScoreCountsOnePointAFrameAndStarsLightAtThirds) {
    UI_Game* screen = openPlaying();
    auto* score = dynamic_cast<engine::ui::Text*>(screen->getUIPanel()->seekByName("Score"));
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(screen->getStars().size(), 3u);

    // With one point a frame, 39 frames show 39 and the fortieth shows 40. Checking one frame
    // short of the end would catch a label that jumps straight to the score.
    screen->addScore(40, 0);
    frames(39);
    EXPECT_EQ(score->getString(), "39");
    frames(1);
    EXPECT_EQ(score->getString(), "40");
    frames(5);
    EXPECT_EQ(screen->getShownScore(), 40) << "the label stops where the score is";

    // A jump to 100 percent: the bar climbs a percent a frame, each star on
    // the frame the bar reaches its third.
    screen->addScore(0, 100);
    // The number of stars lit before a frame is also the index of the next one to light, so
    // litAt[before] records the bar's percent at that moment. Going from one lit star to two, for
    // example, fills litAt[1]. The 110 frames leave ten to spare over the hundred the bar needs.
    int litAt[3] = {0, 0, 0};
    for (int f = 0; f < 110; ++f) {
        const int before = screen->getLitStars();
        frames(1);
        if (screen->getLitStars() > before) litAt[before] = screen->getBarPercent();
    }
    // The steps are whole multiples of 33, so the third star lights at 99, one frame before the
    // bar is full.
    EXPECT_EQ(litAt[0], 33);
    EXPECT_EQ(litAt[1], 66);
    EXPECT_EQ(litAt[2], 99);
    EXPECT_EQ(screen->getLitStars(), 3);
    EXPECT_FLOAT_EQ(screen->getScoreBar()->getPercent(), 100.0f);
    for (engine::Node* star : screen->getStars()) EXPECT_TRUE(star->seekByName("On")->isVisible());

    // A lower percent never moves the bar back; the reset does.
    screen->addScore(0, 50);
    frames(3);
    EXPECT_EQ(screen->getBarPercent(), 100);
    // The reset takes the score, the bar and the stars back together, and the frames after it let
    // the label and bar show it.
    screen->onReset(false);
    frames(2);
    EXPECT_EQ(screen->getBarPercent(), 0);
    EXPECT_EQ(score->getString(), "0");
    for (engine::Node* star : screen->getStars()) EXPECT_FALSE(star->seekByName("On")->isVisible());
}

// --- booster buttons

TEST_F(ScreenTest, BoosterButtonsShowIntroductionLockStockAndVideo) {
    // The rows follow the order in which the button decides. On its introduction level (2 for
    // Hint, 3 for Refresh, 4 for Undo) a booster shows "Endless" whatever its lock or stock.
    // Elsewhere a locked one is hidden even with stock, and an unlocked one shows its stock, or
    // "+" at zero. The video mark needs three things at once: no stock, a free use left and a
    // ready video. The last two rows each take one of these away.
    const struct {
        int level;
        ItemID id;
        const char* name;
        int state;
        int amount;
        int freeUses;
        bool video;
        bool visible;
        // Null means the label is not checked, as for a hidden button.
        const char* label;
        bool videoPanel;
    } cases[] = {
        {2, ItemID::Hint, "Hint", CState::Locked, 0, 0, false, true, "Endless", false},
        {3, ItemID::Refresh, "Refresh", CState::Locked, 0, 0, false, true, "Endless", false},
        {4, ItemID::Undo, "Undo", CState::Unlocked, 0, 1, true, true, "Endless", false},
        {2, ItemID::Undo, "Undo", CState::Unlocked, 7, 0, false, true, "7", false},
        {5, ItemID::Hint, "Hint", CState::Locked, 3, 0, false, false, nullptr, false},
        {5, ItemID::Undo, "Undo", CState::Unlocked, 3, 1, true, true, "3", false},
        {5, ItemID::Undo, "Undo", CState::Unlocked, 0, 1, true, true, "+", true},
        {5, ItemID::Undo, "Undo", CState::Unlocked, 0, 0, true, true, "+", false},
        {5, ItemID::Undo, "Undo", CState::Unlocked, 0, 1, false, true, "+", false},
    };
    // One screen serves all rows, because updateProp reads the level, the item and the video state
    // afresh on each call.
    UI_Game* screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on level " + std::to_string(c.level) + " amount " +
                     std::to_string(c.amount));
        game()->setLevel(c.level);
        setItem(c.id, c.state, c.amount, c.freeUses);
        videoReady = c.video;
        screen->updateProp(c.id, false);
        EXPECT_EQ(button(screen, c.name)->isVisible(), c.visible);
        if (c.label) {
            EXPECT_EQ(label(screen, c.name), shown(c.label));
        }
        EXPECT_EQ(videoShown(screen, c.name), c.videoPanel);
    }
}

TEST_F(ScreenTest, BoosterTapSpendsOnlyWhatTheBoardRan) {
    UI_Game* screen = openPlaying(5);
    // Nothing to undo: the stock stays. The shuffle runs and costs one; a
    // Hint tapped while it runs is refused and costs nothing.
    const std::pair<ItemID, int> left[] = {{ItemID::Undo, 2}, {ItemID::Refresh, 1}, {ItemID::Hint, 2}};
    // The order matters. Hint comes right after Refresh, and only two frames pass between taps so
    // that the shuffle is still running. A longer wait could let it end, and Hint would then be
    // spent.
    for (const auto& [id, amount] : left) {
        const std::string name = itemName(id);
        tapNode(prop(screen, name.c_str()));
        frames(2);
        // Label and stored amount are both compared, since either could change without the other.
        EXPECT_EQ(label(screen, name.c_str()), std::to_string(amount)) << name;
        EXPECT_EQ(data()->getItem(id)->amount, amount) << name;
    }
    EXPECT_EQ(top(), screen) << "with stock no offer opens";

    // A locked booster's button is hidden: a tap where it was does nothing.
    setItem(ItemID::Hint, CState::Locked, 0);
    // Applies the lock to the button, which was built while the booster was unlocked.
    screen->updateProp(ItemID::Hint, false);
    tapNode(prop(screen, "Hint"));
    frames(20);
    EXPECT_EQ(top(), screen);
}

TEST_F(ScreenTest, UndoTapSpendsOneOnlyWhenATileCameBack) {
    UI_Game* screen = openPlaying(5);
    Model* board = screen->getModel();
    ASSERT_FALSE(board->getCardMap().empty());
    Card* tile = board->getCardMap().begin()->second;
    // The cell is copied before the tap because the tile leaves the card map when it is collected.
    // The copy later shows that undo put it back in the same place.
    const ZGrid3D cell = tile->getGrid3D();
    const float c = Model::kCellSize;
    // Cells count from one, so the centre lies half a cell back from the far edge: cell 1 is
    // centred at c / 2 and cell 2 at 1.5 * c.
    tap(board->getBgNode()->convertToWorldSpace(engine::Vec2(c * cell.x - c / 2, c * cell.y - c / 2)));
    frames(30);
    ASSERT_EQ(board->getCollectCards().size(), 1u);

    tapNode(prop(screen, "Undo"));
    frames(30);
    EXPECT_TRUE(board->getCollectCards().empty());
    EXPECT_EQ(board->getCardMap().count(cell), 1u);
    EXPECT_EQ(data()->getItem(ItemID::Undo)->amount, 1);
    EXPECT_EQ(label(screen, "Undo"), "1");
    // The level's own count of undos moves with the stock. The refused tap below must leave both
    // alone.
    EXPECT_EQ(game()->getGameInfo().undoAmount, 1);

    // Nothing left to send back: the stock stays.
    tapNode(prop(screen, "Undo"));
    frames(30);
    EXPECT_EQ(data()->getItem(ItemID::Undo)->amount, 1);
    EXPECT_EQ(label(screen, "Undo"), "1");
    EXPECT_EQ(game()->getGameInfo().undoAmount, 1);
}

// A tap at zero stock opens the booster offer and spends nothing. The offer learns which booster
// is meant from the data text in its intent, for example "4" for Refresh.
TEST_F(ScreenTest, ZeroStockOpensTheBoosterOfferWithItsId) {
    const struct {
        ItemID id;
        const char* name;
        const char* data;
    } cases[] = {{ItemID::Undo, "Undo", "3"}, {ItemID::Refresh, "Refresh", "4"}, {ItemID::Hint, "Hint", "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setItem(c.id, CState::Unlocked, 0);
        // Level 6 introduces none of the three boosters. On an introduction level the same tap
        // would act as endless and open no offer.
        UI_Game* screen = openPlaying(6);
        tapNode(prop(screen, c.name));
        frames(30);
        UI_Base* offer = manager()->getUi(uiflag::Prop);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getFromUiIntent().data, c.data);
        // Under the offer the screen goes to Hide, whereas under the pause panel it goes to Cover.
        EXPECT_EQ(screen->getUIState(), UIState::Hide);
        // Takes away the offer and the screen together, so each row opens its own screen with its
        // own stock.
        manager()->removeAllUI(nullptr);
        frames(2);
        setItem(c.id, CState::Unlocked, 2);
    }
}

// Level 2 introduces Hint, so it works although it is locked and has no stock. Several taps make
// sure that the amount does not drop below zero and that no offer appears on a later tap.
TEST_F(ScreenTest, IntroductionBoosterNeverSpendsNorOffers) {
    setItem(ItemID::Hint, CState::Locked, 0);
    UI_Game* screen = openPlaying(2);
    for (int i = 0; i < 3; ++i) {
        tapNode(prop(screen, "Hint"));
        frames(2);
    }
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(data()->getItem(ItemID::Hint)->amount, 0);
    EXPECT_EQ(label(screen, "Hint"), shown("Endless"));
}

// --- the back key

TEST_F(ScreenTest, BackKeyPausesOnlyWhileInPlay) {
    // Uses open() and not openPlaying(), so the first back key arrives while the level is still
    // being built.
    UI_Game* screen = open();
    backKey();
    frames(1);
    EXPECT_EQ(manager()->getUi(uiflag::Pause), nullptr) << "during the build";

    for (int i = 0; i < 600 && !game()->isPlaying(); ++i) frames(1);
    ASSERT_TRUE(game()->isPlaying());
    // Not idle, yet in play: the pause still opens.
    screen->setUIState(UIState::Busy);
    backKey();
    frames(1);
    ASSERT_NE(manager()->getUi(uiflag::Pause), nullptr);
    EXPECT_EQ(screen->getUIState(), UIState::Cover);
}

TEST_F(ScreenTest, PauseButtonIsTheBackKey) {
    UI_Game* screen = openPlaying();
    tapNode(screen->getUIPanel()->seekByName("PauseBtn"));
    frames(1);
    EXPECT_NE(manager()->getUi(uiflag::Pause), nullptr);
}

TEST_F(ScreenTest, SupplyBoxOpensTheSupplyPanelOnlyWhenComplete) {
    UI_Game* screen = openPlaying();
    // This is a reference into storage, so the writes below are what the screen reads on its next
    // frames.
    zone::Timer& supply = data()->getSupply();
    supply.state = CState::Active;
    supply.current = 100;
    // Leaves 75.9 seconds. The fraction is dropped, not rounded, giving 75 seconds, or "01:15".
    supply.end = 100 + 75.9;
    frames(7);
    engine::Node* timer = screen->getSupplyBox()->seekByName("Timer");
    EXPECT_TRUE(timer->isVisible());
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(timer->seekByName("Text"))->getString(), "01:15");
    tapNode(screen->getSupplyBox());
    frames(20);
    EXPECT_EQ(manager()->getUi(uiflag::Supply), nullptr) << "the timer still runs";

    // Completion is set by hand instead of waiting for the time to run out. The box then swaps its
    // timer for the light, and only now does a tap open the panel.
    supply.state = CState::Complete;
    frames(7);
    EXPECT_FALSE(timer->isVisible());
    EXPECT_TRUE(screen->getSupplyBox()->seekByName("LightNode")->isVisible());
    tapNode(screen->getSupplyBox());
    frames(20);
    EXPECT_NE(manager()->getUi(uiflag::Supply), nullptr);
}

TEST_F(ScreenTest, SupplyTimerOfADamagedRecordShowsAPlainTime) {
    UI_Game* screen = openPlaying();
    zone::Timer& supply = data()->getSupply();
    engine::Node* timer = screen->getSupplyBox()->seekByName("Timer");
    // A remaining time beyond the limit is shown as 1000000000 seconds, and a negative one as
    // zero. NaN needs its own row because every ordering comparison with it is false, so a simple
    // range check can let it through. Converting any of these values to an integer unchecked is
    // undefined in C++.
    const struct {
        double end;
        std::string shown;
    } cases[] = {{1e300, DateTime::FormatMinute(1000000000)},
                 {std::numeric_limits<double>::quiet_NaN(), "00:00"},
                 {-1e300, "00:00"},
                 {std::numeric_limits<double>::infinity(), DateTime::FormatMinute(1000000000)}};
    for (const auto& c : cases) {
        // All three fields are written again for each row, so no row depends on what earlier
        // frames did to the record.
        supply.state = CState::Active;
        supply.current = 100;
        supply.end = c.end;
        frames(7);
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(timer->seekByName("Text"))->getString(), c.shown) << c.end;
    }
}

TEST_F(ScreenTest, FingerPointsAtTheBoosterUntilItsTipEnds) {
    engine::skeletal::ArmatureFactory* factory = engine::skeletal::ArmatureFactory::getInstance();
    // The finger's skeleton has to be loaded before the screen can build the finger from it.
    ASSERT_NE(factory->loadDragonBonesData("dragonbones/Finger_ske.json"), nullptr);
    UI_Game* screen = openPlaying();
    // Minus one names no booster, so no finger is made. The first real tip creates it, which is
    // why the pointer is still null here.
    screen->autoTipProp(-1);
    EXPECT_EQ(screen->getFinger(), nullptr);
    engine::ui::ImageView* hint = prop(screen, "Hint");
    screen->autoTipProp(static_cast<int>(ItemID::Hint));
    ASSERT_NE(screen->getFinger(), nullptr);
    EXPECT_TRUE(screen->getFinger()->isVisible());
    // The finger's position is in the screen's space and the target point in the button image's,
    // so both are compared in world space.
    EXPECT_EQ(screen->convertToWorldSpace(screen->getFinger()->getPosition()),
              hint->convertToWorldSpace(engine::Vec2(60, 60)));
    frames(120);
    EXPECT_FALSE(screen->getFinger()->isVisible()) << "hidden when the tip clip ends";

    // With a time given, the finger hides by the clock: still visible after 0.4 seconds, gone
    // after 0.6, as the limit is 0.5.
    screen->showFinger(engine::Vec2(100, 200), 0.5f);
    engine::Director::getInstance()->stepSeconds(0.4f);
    EXPECT_TRUE(screen->getFinger()->isVisible());
    engine::Director::getInstance()->stepSeconds(0.2f);
    EXPECT_FALSE(screen->getFinger()->isVisible());
    // The factory is shared by all tests, so the data loaded here is taken out again.
    factory->removeDragonBonesData("Finger");
}

// --- hand-back words

TEST_F(ScreenTest, HandBackWordsOfAClosingPanel) {
    // Each row names a word, an optional change made while the screen is open, and what must be
    // true once the panel has closed. "supply" makes the screen read the stocks again, so Refresh
    // shows 9. "other" stands for an unknown word, which neither stops play nor adds a slot.
    const struct {
        const char* word;
        std::function<void(UI_Game*)> before;
        std::function<void(UI_Game*)> check;
    } cases[] = {
        {"next", nullptr, [](UI_Game*) { EXPECT_EQ(game()->getState(), game::GotoNext); }},
        {"replay", nullptr, [](UI_Game*) { EXPECT_EQ(game()->getState(), game::GotoReplay); }},
        {"supply", [](UI_Game*) { setItem(ItemID::Refresh, CState::Unlocked, 9); },
         [](UI_Game* s) { EXPECT_EQ(label(s, "Refresh"), "9"); }},
        {"add_grid", nullptr,
         [](UI_Game* s) { EXPECT_EQ(s->getModel()->getPlaceCount(), Model::kDefaultPlaces + 1); }},
        {"other", [](UI_Game*) { setItem(ItemID::Refresh, CState::Unlocked, 9); },
         [](UI_Game* s) {
             EXPECT_TRUE(game()->isPlaying());
             EXPECT_EQ(s->getModel()->getPlaceCount(), Model::kDefaultPlaces);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        UI_Game* screen = openPlaying();
        const std::string word = c.word;
        // Closes the pause panel as soon as it is idle. The word is set before the exit so that it
        // is there when the screen takes it. It is captured by value because the hook is kept in a
        // shared map.
        Probe::hooks()["idle"] = [word](Probe* p) {
            p->setHandBack(word);
            p->onExitUI("exit");
        };
        // Rows without a preparation hold an empty function, and calling one would throw.
        if (c.before) c.before(screen);
        backKey();
        frames(20);
        EXPECT_EQ(manager()->getUi(uiflag::Pause), nullptr) << "the pause has left";
        c.check(screen);
        // Hooks are shared by all probes, so this one is removed before another row opens a panel.
        Probe::hooks().clear();
        manager()->removeAllUI(nullptr);
        frames(2);
        setItem(ItemID::Refresh, CState::Unlocked, 2);
    }
}

TEST_F(ScreenTest, ExtraSlotFromAHandBackOnlyOnce) {
    UI_Game* screen = openPlaying();
    Probe::hooks()["idle"] = [](Probe* p) {
        p->setHandBack("add_grid");
        p->onExitUI("exit");
    };
    // The hook stays in place, so both pauses hand back the same word. The second finds the extra
    // slot already given, and the count stays at one above the default, not two.
    for (int i = 0; i < 2; ++i) {
        backKey();
        frames(20);
    }
    EXPECT_EQ(screen->getModel()->getPlaceCount(), Model::kDefaultPlaces + 1);
}

TEST_F(ScreenTest, TrayAddButtonOpensTheExtraSlotOfferOnlyInPlay) {
    // SetUp registers no probe for this offer, so it is added here before the tap that opens it.
    probe(uiflag::AddGrid, 6, 6, 0, 0);
    // The button takes its size from its picture, as after start-up.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/game.plist");
    UI_Game* screen = openPlaying();
    Model* board = screen->getModel();
    engine::Node* add = board->getCollectPanel()->seekByName("Add");
    ASSERT_NE(add, nullptr);
    tapNode(add);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->getUIFlag(), uiflag::AddGrid);
    EXPECT_EQ(board->getPlaceCount(), Model::kDefaultPlaces) << "the offer grants the slot, not the tap";
    // Closing the offer without the word leaves the tray as it was.
    dynamic_cast<Probe*>(top())->onExitUI("exit");
    frames(20);
    EXPECT_EQ(top(), screen);

    // Out of play the button opens nothing.
    game()->setState(game::GotoRevive, 0);
    tapNode(add);
    EXPECT_EQ(top(), screen);
    // The picture cache is shared, so the frames loaded above are removed again.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

// --- the manager's links

TEST_F(ScreenTest, LeavingTheSceneForgetsTheManagersLinks) {
    // The manager points at the screen and its board, and both links must be cleared when the
    // screen is destroyed. The calls at the end check nothing by value: the test passes if they
    // and the ten frames after them run without touching freed memory.
    UI_Game* screen = openPlaying();
    ASSERT_EQ(game()->getGameUI(), screen);
    ASSERT_EQ(game()->getModel(), screen->getModel());
    manager()->removeAllUI(nullptr);
    frames(2);
    EXPECT_EQ(game()->getGameUI(), nullptr);
    EXPECT_EQ(game()->getModel(), nullptr);
    // Nothing the manager does now reaches the freed board.
    game()->setState(game::InitData);
    game()->setState(game::InitCards, 0.1f);
    game()->onPause();
    game()->onResume();
    frames(10);
}

TEST_F(ScreenTest, LeavingKeepsLinksToAnotherScreensBoard) {
    UI_Game* screen = openPlaying();
    // The reference keeps this board alive on its own. The leaving screen may clear the manager's
    // board link only if it still points to the screen's own board.
    engine::RefPtr<Model> other(Model::create());
    game()->setModel(other.get());
    manager()->popUI(screen);
    frames(2);
    EXPECT_EQ(game()->getModel(), other.get());
    EXPECT_EQ(game()->getGameUI(), nullptr);
    // Cuts the link before the reference lets the board go at the end of the test.
    game()->setModel(nullptr);
}

// --- the tutorial clip

class TutorialTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_NE(engine::skeletal::ArmatureFactory::getInstance()->loadDragonBonesData("dragonbones/Tutorial_ske.json"),
                  nullptr);
        manager()->registerUI(uiflag::Tutorial,
                              [](const std::string& name) -> UI_Base* { return UI_Tutorial::create(name); });
    }
    // The tutorial once it is on top and idle.
    static UI_Tutorial* idleTutorial() {
        // Looks before stepping, so a tutorial that is already idle costs no frame. After 600
        // frames it returns null for the caller to assert on.
        for (int i = 0; i < 600; ++i) {
            auto* t = dynamic_cast<UI_Tutorial*>(top());
            if (t && t->getUIState() == UIState::Idle) return t;
            frames(1);
        }
        return nullptr;
    }
    static void close(UI_Tutorial* t) {
        // The panel is checked first because it can be null. A failed ASSERT here leaves only this
        // helper, and the calling test goes on.
        engine::Node* confirm = t->getInfoPanel() ? t->getInfoPanel()->seekByName("ConfirmBtn") : nullptr;
        ASSERT_NE(confirm, nullptr);
        tapNode(confirm);
        frames(60);
    }
};

TEST_F(TutorialTest, ClosingItOverTheScreenStartsPlay) {
    // The scene flag tells the tutorial that it lies over the level screen, where closing it must
    // also start play. The next test leaves the flag unset.
    manager()->setSceneFlag(uiflag::Game);
    UI_Game* screen = open(2);
    UI_Tutorial* tutorial = idleTutorial();
    ASSERT_NE(tutorial, nullptr);
    // Keeps the tutorial alive after it closes, so the last check still has a valid object to ask
    // about.
    engine::RefGuard keep(tutorial);
    EXPECT_FALSE(game()->isPlaying()) << "play waits for the clip";
    ASSERT_NE(tutorial->getTutorial(), nullptr);
    EXPECT_EQ(tutorial->getTutorial()->getParent(), tutorial->getInfoPanel());
    EXPECT_EQ(tutorial->getTutorial()->getAnimation()->getLastAnimationName(), "hint");
    EXPECT_TRUE(tutorial->getTutorial()->getAnimation()->isPlaying());
    close(tutorial);
    EXPECT_TRUE(game()->isPlaying());
    EXPECT_EQ(screen->getUIState(), UIState::Idle);
    EXPECT_EQ(top(), screen);
    EXPECT_FALSE(manager()->isStacked(tutorial));
}

TEST_F(TutorialTest, ClosingItElsewhereOnlyCloses) {
    UI_Base* opener = manager()->pushUI(uiflag::Pause, 1000, 0);
    ASSERT_NE(opener, nullptr);
    frames(20);
    // Taken just before the tutorial opens, so any change found later comes from the tutorial.
    const int stateBefore = game()->getState();
    // The data text selects the clip: "challenge" is played here, while level 2 gave "hint".
    opener->pushUI(uiflag::Tutorial, PushMode::AtOnce, UIState::Cover, "challenge", "", "");
    UI_Tutorial* tutorial = idleTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getTutorial()->getAnimation()->getLastAnimationName(), "challenge");
    close(tutorial);
    EXPECT_EQ(top(), opener);
    EXPECT_EQ(game()->getState(), stateBefore);
    EXPECT_FALSE(game()->isPlaying());
}

} // namespace

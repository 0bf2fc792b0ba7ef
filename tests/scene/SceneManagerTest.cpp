// The one scene's stack and ticks, and the panel manager on top of it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/SceneTestKit.h"
#include "core/Root_Object.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/scene/Scheduler.h"
#include "platform/io/UserDefault.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "scene/TransitionUI.h"
#include "scene/UI_Common.h"
#include "scene/UI_Load.h"
#include "scene/UI_Logo.h"
#include "storage/CState.h"
#include "tests/support/TempDir.h"

using namespace scenekit;

namespace {

// Keeps the order of the log and matches by substring, so only("tick") catches both "A tickA" and
// "A tickB", while only("tickA") leaves the 1 s ticks out.
std::vector<std::string> only(const std::string& what) {
    std::vector<std::string> out;
    for (const auto& e : events())
        if (e.find(what) != std::string::npos) out.push_back(e);
    return out;
}

} // namespace

// Turns tick logging on for its tests, because they compare the log line by line and would
// otherwise have no tick entries to look at.
class TickWalk : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Probe::logTicks() = true;
    }
};

TEST_F(TickWalk, PanelPushedDuringTheWalkIsTickedInTheSameWalk) {
    probe(3, 0, 0, 0, 0);
    probe(9, 0, 0, 0, 0);
    // The log names panels by letter in the order they were opened: here flag 3 becomes A, and
    // flag 9, pushed later from the hook, becomes B.
    open(3);
    events().clear();
    // The hook runs inside A's own 0.1 s tick, so the push changes the stack while the manager is
    // still going through it.
    Probe::hooks()["A.tickA"] = [](Probe* p) {
        Probe::hooks().erase("A.tickA");
        UiIntent intent;
        intent.flag = 9;
        p->pushUI(intent, UIState::Cover);
    };
    // 0.11 s goes just past one 0.1 s interval: rounding cannot make the tick fall short, and the
    // second tick at 0.2 s is still out of reach. B's entry in the log therefore has to come from
    // the same walk as A's.
    engine::Director::getInstance()->stepSeconds(0.11f);
    EXPECT_EQ(only("tickA"), (std::vector<std::string>{"A tickA", "B tickA"}));
}

TEST_F(TickWalk, PanelPoppingItselfInItsTickIsSafeAndThePanelAboveMissesThatTick) {
    probe(3, 0, 0, 0, 0);
    probe(9, 0, 0, 0, 0);
    probe(11, 0, 0, 0, 0);
    open(3);
    open(9);
    open(11);
    events().clear();
    // B leaves the stack from within its own tick, which moves C from third place to second during
    // the walk. The expected log records the price: C gets no tick this time and is back in the
    // next walk.
    Probe::hooks()["B.tickA"] = [](Probe* p) { Mgr_Scene::getInstance()->popUI(p); };
    engine::Director::getInstance()->stepSeconds(0.11f);
    EXPECT_EQ(only("tickA"), (std::vector<std::string>{"A tickA", "B tickA"}));
    EXPECT_EQ(only("out"), (std::vector<std::string>{"B out"}));
    events().clear();
    // Brings the total to 0.21 s, so exactly one more 0.1 s tick falls due.
    engine::Director::getInstance()->stepSeconds(0.1f);
    EXPECT_EQ(only("tickA"), (std::vector<std::string>{"A tickA", "C tickA"}));
}

TEST_F(TickWalk, TenthTickReachesPanelsBottomToTopThenTheSaveDataTimers) {
    // Each onLoad() call advances the loading by one step, so both stores are driven in a loop
    // until they report that they are complete.
    LocalData* tables = LocalData::getInstance();
    while (!tables->isComplete()) tables->onLoad();
    StorageData* data = StorageData::getInstance();
    while (!data->isComplete()) data->onLoad();
    zone::Timer& lucky = data->getLucky().timer;
    data->getLucky().state = CState::Active;
    // Sets up a running timer with an hour left, so one tick moves it without reaching its end.
    // The start is a whole number that a double holds exactly.
    lucky.start = lucky.current = 1.0e9;
    lucky.end = 1.0e9 + 3600;
    probe(3, 0, 0, 0, 0);
    probe(9, 0, 0, 0, 0);
    open(3);
    open(9);
    const double before = lucky.current;
    // Each panel notes whether the timer still holds the value copied before the step. Two "not
    // yet" notes followed by a larger value after the step prove that the timers move only once
    // both panels have been ticked. Exact comparison works here because both sides come from the
    // same stored double.
    for (const char* hook : {"A.tickA", "B.tickA"})
        Probe::hooks()[hook] = [&lucky, before](Probe* p) {
            note(p->id() + (lucky.current == before ? " timers not yet" : " timers already"));
        };
    events().clear();
    engine::Director::getInstance()->stepSeconds(0.11f);
    EXPECT_EQ(events(), (std::vector<std::string>{"A tickA", "A timers not yet", "B tickA", "B timers not yet"}));
    EXPECT_GT(lucky.current, before);
}

// Off screen and back without the scene's transition: the 0.1 s and 1 s
// ticks stay off until the scene has come on screen again.
TEST_F(TickWalk, SceneLeavingDropsItsTicksUntilItIsOnScreenAgain) {
    probe(3, 0, 0, 0, 0);
    open(3);
    events().clear();
    // The callbacks are called by hand to copy a scene that leaves and re-enters but whose
    // transition has not finished yet.
    scene->onExit();
    scene->onEnter();
    // With the ticks running, 1.5 s would log about fifteen 0.1 s ticks and one 1 s tick, so an
    // empty log cannot be down to too short a wait.
    engine::Director::getInstance()->stepSeconds(1.5f);
    EXPECT_TRUE(only("tick").empty());
    scene->onEnterTransitionDidFinish();
    // Counting starts afresh here: 1.05 s holds the ticks at 0.1 to 1.0 s, which makes ten, and
    // one 1 s tick. The eleventh would fall due at 1.1 s. Time carried over from the 1.5 s above
    // would raise the count.
    engine::Director::getInstance()->stepSeconds(1.05f);
    EXPECT_EQ(only("tickA").size(), 10u);
    EXPECT_EQ(only("tickB"), (std::vector<std::string>{"A tickB"}));
}

TEST_F(TickWalk, EveryFrameTickPopsAndPushesSafely) {
    probe(3, 0, 0, 0, 0);
    probe(9, 0, 0, 0, 0);
    open(3);
    // The per-frame tick removes every panel and opens another in its place.
    Probe::hooks()["A.tick"] = [](Probe* p) {
        // A removes itself along with the rest of the stack during its own tick, and is then still
        // named as the panel the new one comes from. The new panel is B, which has no hook, so the
        // later frames leave the stack at one panel.
        Mgr_Scene::getInstance()->removeAllUI(nullptr);
        UiIntent intent;
        intent.flag = 9;
        Mgr_Scene::getInstance()->pushUI(intent, p);
    };
    frames(3);
    EXPECT_EQ(manager()->getTopUI()->getUIFlag(), 9);
    EXPECT_EQ(scene->getStack().size(), 1u);
}

using SceneStack = SceneTest;

// The alias gives these tests a suite name of their own while they run on the plain SceneTest
// fixture.
TEST_F(SceneStack, PoppingAPanelOffTheStackLeavesItInTheScene) {
    probe(3, 0, 0, 0, 0);
    UI_Base* loose = Probe::create("UIGame");
    // Adding a child puts the panel in the scene graph but not on the panel stack. Popping works
    // from the stack, so this panel must keep its parent.
    scene->addChild(loose);
    manager()->popUI(loose);
    EXPECT_EQ(loose->getParent(), scene);
    EXPECT_EQ(manager()->getTopUI(), nullptr);
}

TEST_F(SceneStack, RemoveAllKeepsOnlyTheGivenPanelOrNone) {
    probe(3, 0, 0, 0, 0);
    probe(9, 0, 0, 0, 0);
    probe(11, 0, 0, 0, 0);
    open(3);
    UI_Base* b = open(9);
    open(11);
    // The argument is the panel to spare, wherever it stands in the stack. The others go from
    // bottom to top, so A leaves before C.
    manager()->removeAllUI(b);
    EXPECT_EQ(scene->getStack(), (std::vector<UI_Base*>{b}));
    EXPECT_EQ(only("out"), (std::vector<std::string>{"A out", "C out"}));
    // A panel that is not on the stack spares nothing, so this call clears it just as a null
    // argument would.
    UI_Base* elsewhere = Probe::create("UIGame");
    manager()->removeAllUI(elsewhere);
    EXPECT_TRUE(scene->getStack().empty());
}

// Panels carry their flag as the node tag, so other children of the scene can hold the same
// number. The look-up has to check that a match is a panel, and has to refuse -1, the tag of a
// node that was given none.
TEST_F(SceneStack, LookUpByFlagFindsOnlyPanelsAndNeverFlagMinusOne) {
    probe(3, 0, 0, 0, 0);
    engine::Node* plain = engine::Node::create();
    plain->setTag(5);
    scene->addChild(plain);
    scene->addChild(engine::Node::create());  // tag -1
    EXPECT_EQ(manager()->getUi(5), nullptr);
    EXPECT_EQ(manager()->getUi(-1), nullptr);
    manager()->popUI(-1);
    manager()->popUI(5);
    EXPECT_EQ(plain->getParent(), scene);

    UI_Base* a = open(3);
    EXPECT_EQ(manager()->getUi(3), a);
    manager()->popUI(3);
    EXPECT_EQ(manager()->getUi(3), nullptr);
}

TEST_F(SceneStack, BackKeyGoesToTheTopPanelOnlyAndIsIgnoredWithAnEmptyStack) {
    backKey();  // nothing stacked
    probe(3, 0, 0, 0, 0);
    probe(9, 0, 0, 0, 0);
    UI_Base* a = open(3);
    // Draw order and stack order are set apart on purpose: the back key must follow the stack, and
    // the panel with the greater z must stay.
    UI_Base* b = open(9, 500);  // lower z, but the top of the stack
    backKey();
    EXPECT_FALSE(manager()->isStacked(b));
    EXPECT_TRUE(manager()->isStacked(a));
    // A bare key press sent through the dispatcher must leave A in place, although backKey()
    // closed B just above.
    dispatcher()->keyPressed(engine::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(manager()->isStacked(a));
}

TEST_F(SceneStack, BackgroundIsMadeOnceAndChangedOnlyByChangeBg) {
    // Records which callback ran last: onInit stores the theme as it is and doChange adds 100. A
    // final 104 can therefore only come from changeBg(4), and a 2 only from the first initBg.
    struct Bg : SceneBg {
        static Bg* create() {
            auto* b = new Bg();
            // The creator hands out an autoreleased object, so it lives on only if the scene takes
            // hold of it as a child.
            b->autorelease();
            return b;
        }
        void onInit(int t) override { theme = t; }
        void doChange(int t) override { theme = 100 + t; }
        int theme = -1;
    };
    manager()->setBgCreator([]() -> SceneBg* { return Bg::create(); });
    manager()->initBg(2);
    manager()->initBg(3);
    auto* bg = static_cast<Bg*>(scene->getBg());
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->theme, 2);
    // Below zero, so the background lies under children with the default order. Its position is
    // the middle of the 810 by 1440 layout area.
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    EXPECT_EQ(bg->getPosition(), engine::Vec2(405, 720));
    manager()->changeBg(4);
    EXPECT_EQ(bg->theme, 104);
}

// --- the flag table

using PanelFlags = SceneTest;

TEST_F(PanelFlags, NamesAndLayoutsOfTheTable) {
    const std::pair<UIFlag, const char*> named[] = {
        {0, "UILogo"},         {1, "UILoad"},          {2, "UIMain"},           {3, "UIGame"},
        {6, "UIFarm"},         {7, "UICom"},           {8, "UIExit"},           {9, "UIFail"},
        {11, "UISuc"},         {13, "UIRevive"},       {15, "UILevel"},         {17, "UIProp"},
        {18, "UIAddGrid"},     {19, "UISupply"},       {22, "UIGetItem"},       {30, "UIStar"},
        {31, "UIStarGame"},    {32, "UIRequest"},      {34, "UIRate"},          {35, "UILucky"},
        {37, "UITask"},        {40, "UINewTheme"},     {41, "UITheme"},         {42, "UIThemeGame"},
        {43, "UIThemeBg"},     {44, "UIThemeTile"},    {48, "UI_EditorStart"},  {49, "UI_EditorLevel"},
        {53, "UIRewardBox"},   {55, "UIChallenge"},    {56, "UIChallengeLevel"}, {57, "UIChallengeGame"},
        {58, "UIChallengeReward"}, {59, "UIChallengeStart"}, {60, "UIChallengeSuc"}, {61, "UIChallengeFail"},
        {62, "UISet"},         {63, "UIPause"},        {64, "UIPass"},          {65, "UIFree"},
        {66, "UIChristmas"},   {67, "UILanguage"},     {68, "UITutorial"},      {69, "UIGuide"},
    };
    int namedCount = 0;
    // The range runs past both ends of the table, from -2 to 72, so the count also catches a name
    // given to a gap such as 4 or to a flag outside the table. Checking the listed pairs alone
    // would miss those.
    for (UIFlag f = -2; f <= 72; ++f) {
        if (!uiflag::name(f).empty()) ++namedCount;
    }
    EXPECT_EQ(namedCount, static_cast<int>(std::size(named)));
    for (const auto& [flag, name] : named) {
        EXPECT_EQ(uiflag::name(flag), name) << flag;
        EXPECT_EQ(uiflag::layoutPath(flag), std::string("ui/") + name + ".csb") << flag;
    }
    EXPECT_EQ(uiflag::layoutPath(42), "ui/UIThemeGame.csb");
    // A flag without a name gives an empty path, not a path built around an empty name.
    EXPECT_EQ(uiflag::layoutPath(70), "");
}

TEST_F(PanelFlags, OnlyTheScenePanelsAreMadeAndEachCarriesItsFlag) {
    // The list mixes flags that have a name but no creator registered in this test, such as 3 and
    // 42, with flags that have no name, such as -1 and 70. Both kinds give null.
    for (UIFlag f : {-1, 2, 3, 6, 41, 42, 69, 70, 71}) EXPECT_EQ(manager()->createUI(f), nullptr) << f;

    UI_Base* logo = manager()->createUI(0);
    ASSERT_NE(dynamic_cast<UI_Logo*>(logo), nullptr);
    EXPECT_EQ(logo->getName(), "UILogo");
    EXPECT_EQ(logo->getTag(), 0);
    EXPECT_EQ(logo->getUIFlag(), 0);
    EXPECT_EQ(logo->getCsbPath(), "ui/UILogo.csb");
    // Creating a panel does not push it: it stays in Init and off the stack until it is pushed.
    EXPECT_EQ(logo->getUIState(), UIState::Init);

    UI_Base* load = manager()->createUI(1);
    ASSERT_NE(dynamic_cast<UI_Load*>(load), nullptr);
    EXPECT_EQ(load->getTag(), 1);
    UI_Base* common = manager()->createUI(7);
    ASSERT_NE(dynamic_cast<UI_Common*>(common), nullptr);
    EXPECT_NE(common->getUIPanel(), nullptr);
}

TEST_F(PanelFlags, RegisteredPanelIsBuiltFromItsFlagsLayout) {
    // Flag 42 shares its class with 41 but names its own layout.
    layout("UIThemeGame", panelLayout("UIThemeGame", 0, 0, 0, 0));
    // The creator is handed the name that belongs to the flag, so one class can serve several
    // flags and still load a different layout for each.
    manager()->registerUI(42, [](const std::string& name) -> UI_Base* { return Probe::create(name); });
    UI_Base* panel = manager()->createUI(42);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCsbPath(), "ui/UIThemeGame.csb");
    EXPECT_EQ(panel->getName(), "UIThemeGame");
    EXPECT_EQ(panel->getTag(), 42);
    EXPECT_NE(panel->getCenterPanel(), nullptr);
    // Flags without a name take no creator.
    manager()->registerUI(70, [](const std::string& name) -> UI_Base* { return Probe::create(name); });
    EXPECT_EQ(manager()->createUI(70), nullptr);
}

TEST_F(PanelFlags, PanelWhoseLayoutIsMissingIsNotMade) {
    // The pause panel's layout served as missing.
    layout("UIPause", "");
    manager()->registerUI(63, [](const std::string& name) -> UI_Base* { return Probe::create(name); });
    EXPECT_EQ(manager()->createUI(63), nullptr);
    EXPECT_EQ(Probe::create("NoSuchPanel"), nullptr);
    UiIntent intent;
    intent.flag = 63;
    // The failure travels up: no layout gives no panel, so createUI returns null, pushUI returns
    // null as well, and no half-built node is left in the scene.
    EXPECT_EQ(manager()->pushUI(intent, nullptr), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// --- popups over the top panel

struct ShowRow {
    UIFlag top;
    bool hides;
};

// Gives test names such as "Top9". GoogleTest accepts only letters, digits and underscores here
// and needs each name to be unique, so a negative or repeated flag could not be used as a row.
std::string showName(const ::testing::TestParamInfo<ShowRow>& row) { return "Top" + std::to_string(row.param.top); }

class ShowUI : public SceneTest, public ::testing::WithParamInterface<ShowRow> {};

TEST_P(ShowUI, HidesFullScreenPanelsAndCoversTheRest) {
    // The 6-frame animations give the hide a length, so the test can see that the popup is absent
    // before frames(10) runs the hide to its end.
    probe(3, 0, 6, 6, 6);
    probe(18, 0, 6, 0, 0);
    UI_Base* top = open(3);
    // Changing the flag of an open panel lets one layout serve every row, including flags such as
    // 25 and 46 that have no name. In the row for 18 the top panel and the popup share a flag, yet
    // getUi(18) must still find nothing before the hide ends, so the look-up does not go by the
    // flag set here.
    top->setUIFlag(GetParam().top);  // stands in for the panel of that flag
    manager()->showUI(18, "from-board");
    UI_Base* popup = manager()->getUi(18);
    if (GetParam().hides) {
        EXPECT_EQ(top->getUIState(), UIState::Hide);
        EXPECT_EQ(popup, nullptr) << "pushed only when the hide has ended";
        frames(10);
        popup = manager()->getUi(18);
    } else {
        EXPECT_EQ(top->getUIState(), UIState::Cover);
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getFromUI(), top);
    EXPECT_EQ(popup->getFromUiIntent().data, "from-board");
    EXPECT_EQ(popup->getLocalZOrder(), 1001);
    // The mode tells the two paths apart afterwards: a popup that waited for the hide carries
    // AfterAnim, one pushed straight away carries AtOnce.
    EXPECT_EQ(popup->getFromUiIntent().mode, GetParam().hides ? PushMode::AfterAnim : PushMode::AtOnce);
    // Hide is a state of the panel and does not switch its node off: after the hide has ended the
    // top panel still counts as visible.
    EXPECT_TRUE(top->isVisible());
}

// The flags are a fixed set, not a range: 43, 44 and 46 hide the top panel while 45 between them
// covers it.
INSTANTIATE_TEST_SUITE_P(TopFlags, ShowUI,
                         ::testing::Values(ShowRow{9, true}, ShowRow{13, true}, ShowRow{15, true}, ShowRow{17, true},
                                           ShowRow{18, true}, ShowRow{25, true}, ShowRow{29, true}, ShowRow{30, true},
                                           ShowRow{43, true}, ShowRow{44, true}, ShowRow{46, true}, ShowRow{3, false},
                                           ShowRow{6, false}, ShowRow{11, false}, ShowRow{45, false}),
                         showName);

TEST_F(SceneStack, ShowUIAndExitUIWithAnEmptyStackDoNothing) {
    // The exit panel is made available, so an empty stack afterwards comes from having no top
    // panel and not from a panel that could not be built.
    probe(8, 0, 0, 0, 0);
    manager()->showUI(8, "");
    manager()->showExitUI();
    EXPECT_EQ(manager()->getTopUI(), nullptr);
}

TEST_F(SceneStack, ExitConfirmationCoversTheTopPanel) {
    probe(3, 0, 0, 0, 0);
    probe(8, 0, 0, 0, 0);
    UI_Base* a = open(3);
    manager()->showExitUI();
    UI_Base* exit = manager()->getTopUI();
    EXPECT_EQ(exit->getUIFlag(), 8);
    // Above the 1001 of an ordinary popup, so the confirmation is drawn over it.
    EXPECT_EQ(exit->getLocalZOrder(), 1006);
    EXPECT_EQ(exit->getFromUI(), a);
    EXPECT_EQ(a->getUIState(), UIState::Cover);
}

// --- scene change

class SceneChange : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        storePath = dir.file("store.json");
        engine::UserDefault::getInstance()->setFilePath(storePath);
    }
    void TearDown() override {
        // The scene goes first, while the store still points into the temporary directory. The
        // path is changed before that directory is destroyed along with the fixture's members.
        SceneTest::TearDown();
        engine::UserDefault::getInstance()->setFilePath("");
    }
    TempDir dir;
    std::string storePath;
};

TEST_F(SceneChange, SavesBeforeTheLoadingPanelExistsThenSwapsThePanels) {
    probe(6, 0, 0, 0, 0);
    probe(3, 10, 6, 0, 0);
    UI_Base* home = open(6);
    engine::UserDefault::getInstance()->setStringForKey("probe", "written");
    bool savedFirst = false;
    const std::string path = storePath;
    // The creator runs at the moment the loading panel is made, so reading the file here shows
    // whether the save came first. A check after changeUI() could not tell the order.
    manager()->registerUI(1, [&savedFirst, path](const std::string& name) -> UI_Base* {
        savedFirst = engine::UserDefault(path).getStringForKey("probe") == "written";
        return UI_Load::create(name);
    });

    manager()->changeUI(1, 6, 3);
    EXPECT_TRUE(savedFirst);
    UI_Base* load = manager()->getTopUI();
    ASSERT_NE(dynamic_cast<UI_Load*>(load), nullptr);
    EXPECT_EQ(load->getLocalZOrder(), 2000);
    // The loading panel names no source panel, as the old panels are removed while it is still
    // open.
    EXPECT_EQ(load->getFromUI(), nullptr);
    EXPECT_EQ(manager()->getFromUIFlag(), 6);
    EXPECT_EQ(manager()->getToUIFlag(), 3);

    // The loading panel's "enter" (15 frames), then 0.3 s, then 0.3 s.
    frames(18);
    // 18 frames get past the 15 of "enter". The end of that animation is what removes the old
    // panels, so home goes only once the loading panel has fully appeared.
    EXPECT_EQ(load->getUIState(), UIState::Idle);
    EXPECT_FALSE(manager()->isStacked(home));
    engine::Director::getInstance()->stepSeconds(0.31f);
    // The first wait has ended, but the new panel is not there yet: the loading panel is alone on
    // the stack and the scene flag is -1.
    EXPECT_EQ(manager()->getSceneFlag(), -1);
    EXPECT_EQ(scene->getStack(), (std::vector<UI_Base*>{load}));
    engine::Director::getInstance()->stepSeconds(0.31f);
    UI_Base* game = manager()->getUi(3);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getFromUI(), nullptr);
    EXPECT_EQ(game->getLocalZOrder(), 1000);
    // The second wait pushes the new panel, records its flag as the current scene, clears the from
    // and to flags and starts the loading panel's exit, all before this step returns.
    EXPECT_EQ(manager()->getSceneFlag(), 3);
    EXPECT_EQ(manager()->getFromUIFlag(), -1);
    EXPECT_EQ(manager()->getToUIFlag(), -1);
    EXPECT_EQ(load->getUIState(), UIState::Exit);
    // Long enough for both the 6-frame exit of the loading panel and the 10-frame enter of the
    // game panel.
    frames(20);
    EXPECT_EQ(scene->getStack(), (std::vector<UI_Base*>{game}));
    EXPECT_EQ(game->getUIState(), UIState::Idle);
}

namespace {
// Stands in for a level's pooled tile.
class PooledPiece : public Root_Object {
public:
    void onClear(bool) override {}
};
} // namespace

TEST_F(SceneChange, OnlyLeavingTheLevelFreesThePooledObjects) {
    // Of these changes only 3 to 6 empties the pool. Entering 3 does not, and neither does leaving
    // 57.
    const struct {
        UIFlag from, to;
        bool freed;
    } changes[] = {{3, 6, true}, {6, 3, false}, {6, 57, false}, {57, 6, false}, {6, 6, false}};
    for (const auto& c : changes) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        probe(c.from, 0, 0, 0, 0);
        probe(c.to, 0, 0, 0, 0);
        open(c.from);
        // Borrowing one piece and returning it at once leaves exactly one in the pool, so the
        // counts below can only be 1 or 0.
        Root_Object::borrowObject<PooledPiece>()->returnToPool();
        const Root_Object::TypeKey type = Root_Object::typeKeyOf<PooledPiece>();
        manager()->changeUI(1, c.from, c.to);
        frames(8);  // the loading panel's "enter" is still playing
        EXPECT_EQ(Root_Object::pooledCount(type), 1u) << "kept while the old panels still show";
        // 18 frames in total, past the end of "enter": the pool is emptied at the point where the
        // old panels go.
        frames(10);
        EXPECT_EQ(Root_Object::pooledCount(type), c.freed ? 0u : 1u);
        // One step covers both 0.3 s waits, and the 20 frames after it let the loading panel
        // finish its exit.
        engine::Director::getInstance()->stepSeconds(0.7f);
        frames(20);
        ASSERT_NE(manager()->getTopUI(), nullptr);
        EXPECT_EQ(manager()->getTopUI()->getUIFlag(), c.to);
        // Four of the five rows keep their piece. It has to go here, or the next row would start
        // with one already in the pool and count 2.
        Root_Object::clearPool(0);
        manager()->removeAllUI(nullptr);
        frames(1);
    }
}

TEST_F(SceneChange, LoaderThatMakesNoPanelStopsAfterSaving) {
    engine::UserDefault::getInstance()->setStringForKey("probe", "written");
    // Without a creator for flag 1 the change has no loading panel to carry it on. The save still
    // happens, and both flags go back to -1 so that no change appears to be under way.
    manager()->registerUI(1, nullptr);
    manager()->changeUI(1, 6, 3);
    EXPECT_EQ(engine::UserDefault(storePath).getStringForKey("probe"), "written");
    EXPECT_EQ(manager()->getFromUIFlag(), -1);
    EXPECT_EQ(manager()->getToUIFlag(), -1);
    EXPECT_EQ(manager()->getTopUI(), nullptr);
}

TEST_F(SceneChange, BackKeyDuringTheChangeIsIgnored) {
    manager()->changeUI(1, 6, 6);
    UI_Base* load = manager()->getTopUI();
    frames(18);
    // The loading panel is idle between its enter and its two waits. A back key that closed it now
    // would cancel the change and leave the stack empty.
    backKey();
    EXPECT_EQ(load->getUIState(), UIState::Idle);
}

// A loading layout that did hold such buttons must not let a tap cancel the
// change (an empty stack) or start the game over (a second logo).
TEST_F(SceneChange, TapsOnTheLoadingPanelNeitherCancelNorRestartTheChange) {
    for (const char* button : {"Exit", "Start"}) {
        SCOPED_TRACE(button);
        probe(0, 0, 0, 0, 0);  // a logo that does not load
        probe(6, 0, 0, 0, 0);
        probe(3, 0, 0, 0, 0);
        open(6);
        // Puts the button into a loading layout with a 10-frame enter, which is why 12 frames are
        // enough to reach Idle below.
        layout("UILoad", panelLayout("UILoad", 10, 6, 0, 0, button));
        manager()->changeUI(1, 6, 3);
        UI_Base* load = manager()->getTopUI();
        ASSERT_NE(dynamic_cast<UI_Load*>(load), nullptr);
        // Holds a reference so that the state can still be read after the tap, even if the tap did
        // remove the panel.
        engine::RefGuard keep(load);
        frames(12);
        ASSERT_EQ(load->getUIState(), UIState::Idle);
        tap({405, 720});
        EXPECT_EQ(load->getUIState(), UIState::Idle);
        EXPECT_EQ(manager()->getUi(uiflag::Logo), nullptr);
        // The taps must not disturb the waits either: the change still has to end with the game
        // panel alone on the stack.
        engine::Director::getInstance()->stepSeconds(0.7f);
        frames(20);
        UI_Base* game = manager()->getUi(3);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(scene->getStack(), (std::vector<UI_Base*>{game}));
        EXPECT_EQ(manager()->getUi(uiflag::Logo), nullptr);
        // Both buttons are tried in the same scene, so the stack is emptied before the next round
        // opens its own panels.
        manager()->removeAllUI(nullptr);
        frames(1);
    }
}

namespace {

// "enter" fades in over 10 frames and "exit" fades out over 6, which the tests cover with
// frames(12) and frames(10). The "Cat" node in the middle is the parent that the animated cat is
// attached to.
const char* const kTransitionLayout = R"({"root": {"kind": "Layout", "name": "UITransition", "size": [810, 1440],
    "children": [{"kind": "Node", "name": "Cat", "position": [405, 720]}]},
  "timeline": {"clips": [{"name": "enter", "length": 10, "nodes": {"": {"opacity": [[0, 0], [10, 255]]}}},
                         {"name": "exit", "length": 6, "nodes": {"": {"opacity": [[0, 255], [6, 0]]}}}]}})";

} // namespace

TEST_F(SceneChange, TransitionSavesShowsTheCatAndSwapsThePanelsOnItsOwnClock) {
    probe(6, 0, 0, 0, 0);
    probe(3, 0, 0, 0, 0);
    UI_Base* home = open(6);
    layout("UITransition", kTransitionLayout);
    auto* factory = engine::skeletal::ArmatureFactory::getInstance();
    ASSERT_NE(factory->loadDragonBonesData("dragonbones/Cat_ske.json"), nullptr);
    // The transition is built directly here and not through changeUI(), so the test sets the from
    // and to flags itself.
    manager()->setFromUIFlag(6);
    manager()->setToUIFlag(3);
    engine::UserDefault::getInstance()->setStringForKey("probe", "written");

    TransitionUI* change = TransitionUI::create("UITransition");
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(engine::UserDefault(storePath).getStringForKey("probe"), "written") << "saved as it is built";
    engine::skeletal::ArmatureDisplay* cat = change->getCat();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->getParent()->getName(), "Cat");
    EXPECT_EQ(cat->getPosition(), engine::Vec2(0, -200));
    EXPECT_FLOAT_EQ(cat->getScaleX(), 1.3f);
    EXPECT_EQ(cat->getAnimation()->getLastAnimationName(), "idle");

    manager()->pushUI(change, 2000, 0);
    frames(12);
    // When "enter" ends the old panels are removed and the transition waits in Cover. The new
    // panel comes only after Busy, so the stack holds the transition alone for a while.
    EXPECT_EQ(change->getUIState(), UIState::Cover);
    EXPECT_FALSE(manager()->isStacked(home));
    backKey();
    engine::Director::getInstance()->stepSeconds(0.11f);
    // The back key pressed in Cover had no effect: the panel moves on to Busy and not to Exit.
    EXPECT_EQ(change->getUIState(), UIState::Busy);
    EXPECT_EQ(manager()->getUi(3), nullptr);
    engine::Director::getInstance()->stepSeconds(0.5f);
    UI_Base* game = manager()->getUi(3);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getFromUI(), nullptr);
    EXPECT_EQ(manager()->getSceneFlag(), 3);
    // The new panel is already in place, but the transition stays on top in HandOver for one more
    // wait before its exit starts.
    EXPECT_EQ(change->getUIState(), UIState::HandOver);
    engine::Director::getInstance()->stepSeconds(0.5f);
    EXPECT_EQ(change->getUIState(), UIState::Exit);
    // Keeps the cat alive beyond its panel, so its disposed state and missing parent can be
    // checked once the panel has gone. It must be taken before the frames that finish the exit.
    engine::RefPtr<engine::skeletal::ArmatureDisplay> watchCat(cat);
    frames(10);
    EXPECT_EQ(scene->getStack(), (std::vector<UI_Base*>{game}));
    EXPECT_TRUE(cat->isDisposed()) << "the panel's clean-up disposes of its cat";
    EXPECT_EQ(cat->getParent(), nullptr);
    factory->clear();
}

TEST_F(SceneChange, TransitionSwapReleasesTheGroupLeftAndLoadsTheGroupEntered) {
    StorageData::getInstance()->setLanguage("en");
    while (!LocalData::getInstance()->isComplete()) LocalData::getInstance()->onLoad();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::SpriteFrameCache* sheets = engine::SpriteFrameCache::getInstance();
    auto* factory = engine::skeletal::ArmatureFactory::getInstance();
    // The caches are shared by the whole process. They are emptied first, so that what is found in
    // them later was put there by this test.
    textures->removeAllTextures();
    sheets->removeSpriteFrames();
    ASSERT_NE(textures->addImage("res/game.png"), nullptr);
    sheets->addSpriteFramesWithFile("res/game.plist");
    ASSERT_NE(factory->loadDragonBonesData("dragonbones/Finger_ske.json"), nullptr);
    layout("UITransition", kTransitionLayout);
    TransitionUI* change = TransitionUI::create("UITransition");
    ASSERT_NE(change, nullptr);
    manager()->setFromUIFlag(3);
    manager()->setToUIFlag(5);
    manager()->pushUI(change, 2000, 0);

    change->swapResources();
    std::vector<int> road;
    // Notes the step before each frame, so a step that lasts several frames appears several times.
    // The limit of 20 turns a step that never ends into a failed comparison instead of an endless
    // loop, and leaves room for up to 12 pictures beside the eight single steps.
    for (int i = 0; i < 20 && change->getStep() != TransitionUI::NoStep; ++i) {
        road.push_back(change->getStep());
        frames(1);
    }
    // Step 7 waits one frame step for each picture of "map".
    std::vector<int> expected = {2, 3, 4, 5, 6};
    // With three pictures, for example, the full road would be 2, 3, 4, 5, 6, 7, 7, 7, 8, 9, 10.
    expected.insert(expected.end(), LocalData::getInstance()->getTexture("map").Size(), 7);
    expected.insert(expected.end(), {8, 9, 10});
    EXPECT_EQ(road, expected);
    EXPECT_EQ(textures->getTextureForKey("res/game.png"), nullptr);
    EXPECT_FALSE(sheets->isSpriteFramesWithFileLoaded("res/game.plist"));
    EXPECT_EQ(factory->getDragonBonesData("Finger"), nullptr);
    EXPECT_NE(textures->getTextureForKey("res/map.png"), nullptr);
    EXPECT_TRUE(sheets->isSpriteFramesWithFileLoaded("res/map.plist"));
    textures->removeAllTextures();
    sheets->removeSpriteFrames();
    factory->clear();
}

TEST_F(SceneStack, RibbonsOnlyAboveSevenMirroredAtBothEdges) {
    manager()->screenRibbon(7);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    manager()->screenRibbon(8);
    std::vector<engine::Node*> ribbons;
    // The scene may hold other children, so the ribbons are picked out by their type.
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<engine::ParticleSystemQuad*>(child)) ribbons.push_back(child);
    ASSERT_EQ(ribbons.size(), 2u);
    for (engine::Node* r : ribbons) {
        EXPECT_EQ(r->getLocalZOrder(), 1002);
        EXPECT_EQ(r->getPositionY(), 720);
        EXPECT_EQ(r->getScaleY(), 1.5f);
        // The ribbon at x = 0 keeps its direction and the other is flipped by a negative x scale,
        // so the two face each other.
        EXPECT_EQ(r->getScaleX(), r->getPositionX() == 0 ? 1.5f : -1.5f);
    }
    // Two ribbons both at x = 0 would pass every check in the loop, so their positions are
    // compared as well.
    EXPECT_NE(ribbons[0]->getPositionX(), ribbons[1]->getPositionX());
}

TEST_F(SceneStack, CommonBarStaysOutOfSightAndShowsOnlyWhenHidden) {
    scene->initCommonUI();
    UI_Common* bar = scene->getCommonUI();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getLocalZOrder(), 1002);
    // The bar is a child of the scene but not part of the stack, so it does not become the top
    // panel that the back key goes to.
    EXPECT_FALSE(manager()->isStacked(bar));
    frames(20);
    EXPECT_FALSE(bar->isVisible()) << "out of sight once entered";
    EXPECT_EQ(bar->getUIState(), UIState::Idle);
    scene->hideCommonUI();  // already out of sight: straight to the end of a hide
    EXPECT_FALSE(bar->isVisible());
    scene->showCommonUI();
    // The bar turns visible as soon as the show starts, since its animation could not be seen
    // otherwise.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getUIState(), UIState::Show);
    frames(20);
    scene->showCommonUI();  // visible already: idle at once
    EXPECT_EQ(bar->getUIState(), UIState::Idle);
    scene->hideCommonUI();
    EXPECT_EQ(bar->getUIState(), UIState::Hide);
    // Hiding takes the opposite order: the bar stays in Hide while the animation plays and goes
    // out of sight only when it ends.
    frames(20);
    EXPECT_FALSE(bar->isVisible());
}

// The application shell: the entry, the hooks, the screen geometry and the
// start-up that puts the logo panel on the one scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/support/AppShellKit.h"
#include "tests/support/SceneTestKit.h"
#include "app/AppEntry.h"
#include "app/Mgr_App.h"
#include "bridge/Mgr_Social.h"
#include "core/Message.h"
#include "game/GameBg.h"
#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "game/UI_Game.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/scene/Director.h"
#include "platform/base/GLContextAttrs.h"
#include "platform/scene/GLView.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Log.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/io/UserDefault.h"
#include "platform/host/HostBridge.h"
#include "scene/Mgr_Scene.h"
#include "scene/Mgr_Sound.h"
#include "scene/UI_Logo.h"
#include "storage/StorageData.h"

namespace {

// One screen and the layout expected for it. The game area is 810 x 1440 on every screen; gameX
// centres it in the visible width, and the fit values are the visible size divided by that area.
struct GeometryRow {
    const char* name;
    float frameWidth, frameHeight;  // 0 x 0: the shell makes the view
    engine::ResolutionPolicy policy;
    float visibleWidth, visibleHeight;
    float gameX;
    float fitX, fitY;
};

// AppShell is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Geometry : public AppShell, public ::testing::WithParamInterface<GeometryRow> {};

} // namespace

TEST_P(Geometry, DesignSizePolicyAndRectangles) {
    const GeometryRow& row = GetParam();
    engine::Director* director = engine::Director::getInstance();
    // For a width of 0 the director gets no view here, and onCreate has to make one.
    if (row.frameWidth > 0) {
        engine::GLView* view = engine::GLView::create("device");
        view->setFrameSize(row.frameWidth, row.frameHeight);
        director->setOpenGLView(view);
    }
    Mgr_App* app = Mgr_App::getInstance();
    app->onCreate();

    // Read again from the director, because in the ShellView row the view first exists after
    // onCreate.
    const engine::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getResolutionPolicy(), row.policy);
    EXPECT_NEAR(app->getVisibleRect().size.width, row.visibleWidth, 0.5f);
    EXPECT_NEAR(app->getVisibleRect().size.height, row.visibleHeight, 0.5f);
    EXPECT_EQ(app->getVisibleRect().origin, engine::Vec2(0, 0));
    EXPECT_NEAR(app->getGameRect().origin.x, row.gameX, 0.5f);
    EXPECT_EQ(app->getGameRect().origin.y, 0);
    EXPECT_EQ(app->getGameRect().size, engine::Size(810, 1440));
    EXPECT_NEAR(app->getFitRatio().x, row.fitX, 1e-4f);
    EXPECT_NEAR(app->getFitRatio().y, row.fitY, 1e-4f);
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60);
    EXPECT_FALSE(director->isDisplayStats());
}

// The phone of 1080 x 2340 keeps the width of 810, so its height is 2340 * 810 / 1080 = 1755 and
// fitY is 1755 / 1440 = 1.21875. The tablet of 1536 x 2048 keeps the height of 1440, so its width
// is 1080, gameX is (1080 - 810) / 2 = 135 and fitX is 1080 / 810 = 1.3333. The row names become
// test names, which may hold only letters, digits and underscores, hence 9x19_5.
INSTANTIATE_TEST_SUITE_P(
    Screens, Geometry,
    ::testing::Values(
        // Exactly 9:16 keeps the whole width.
        GeometryRow{"Phone9x16", 1080, 1920, engine::ResolutionPolicy::FIXED_WIDTH, 810, 1440, 0, 1, 1},
        GeometryRow{"Tablet3x4", 1536, 2048, engine::ResolutionPolicy::FIXED_HEIGHT, 1080, 1440, 135, 1.3333f, 1},
        GeometryRow{"Phone9x19_5", 1080, 2340, engine::ResolutionPolicy::FIXED_WIDTH, 810, 1755, 0, 1, 1.21875f},
        GeometryRow{"ShellView", 0, 0, engine::ResolutionPolicy::FIXED_HEIGHT, 1080, 1440, 135, 1.3333f, 1}),
    [](const ::testing::TestParamInfo<GeometryRow>& row) { return std::string(row.param.name); });

// Checks the view itself, whose rectangles the ShellView row covers. The expected ratio of 0.75 is
// 1080 / 1440, the frame's width over its height.
TEST_F(AppShell, ShellMakesItsOwnViewWhenTheEngineHasNone) {
    Mgr_App::getInstance()->onCreate();
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "Project");
    EXPECT_FLOAT_EQ(view->getFrameZoomFactor(), 0.65f);
    EXPECT_EQ(view->getFrameSize(), engine::Size(1080, 1440));
    EXPECT_FLOAT_EQ(Mgr_App::getInstance()->getUIRatio(), 0.75f);
    EXPECT_TRUE(Mgr_App::getInstance()->isPadSize());
}

TEST_F(AppShell, EntryLogsOnceAndStartingHeadlessPutsTheLogoOnTheScene) {
    std::vector<std::string> lines;
    // The sink keeps just the tags, so the check below fixes how many lines are logged and by
    // whom, not their wording.
    engine::Log::setSink([&lines](const std::string& tag, const std::string&) { lines.push_back(tag); });
    launch();
    EXPECT_EQ(lines, (std::vector<std::string>{"main"}));
    EXPECT_EQ(engine::GLContextAttrs::get(), (engine::GLContextAttrs{8, 8, 8, 8, 24, 8, 0}));

    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    SingletonScene* scene = scenes->getSingletonScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    auto* logo = dynamic_cast<UI_Logo*>(scenes->getTopUI());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getUIFlag(), uiflag::Logo);
    EXPECT_EQ(logo->getParent(), scene);
    EXPECT_EQ(logo->getLocalZOrder(), 0);
    EXPECT_EQ(logo->getUIState(), UIState::Enter) << "the scene started: the logo enters";
    EXPECT_EQ(StorageData::getInstance()->getLanguage().empty(), false);

    // Until frames run the logo stays in Enter; 20 frames are enough for it to reach Idle and
    // begin loading.
    engine::Director::getInstance()->stepFrames(20);
    EXPECT_EQ(logo->getUIState(), UIState::Idle);
    EXPECT_NE(logo->getLoadFlag(), LoadFlag::None) << "loading has begun";
}

TEST_F(AppShell, LogoLoadsEverythingThenLeavesForTheHomeScreen) {
    launch();
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    // A stand-in home screen; its own panel comes later.
    scenes->registerUI(uiflag::Farm,
                       [](const std::string& name) -> UI_Base* { return scenekit::Probe::create(name); });
    // Serves a layout built in memory for the home screen's path and reads every other layout from
    // the assets, so the logo's own loading works as usual. An empty text is reported as not
    // found.
    engine::LayoutDocument::setSource([](const std::string& path, std::string& text) {
        if (path == "ui/UIFarm.json") {
            text = scenekit::panelLayout("UIFarm", 10, 10, 0, 0);
            return true;
        }
        text = engine::FileUtils::getInstance()->getStringFromFile(path);
        return !text.empty();
    });
    auto* logo = dynamic_cast<UI_Logo*>(scenes->getTopUI());
    ASSERT_NE(logo, nullptr);
    // The logo leaves the scene during this test, but its state and load flag are still read
    // afterwards, so the test holds its own reference.
    engine::RefPtr<UI_Logo> keep(logo);
    // The limit of 600 frames turns a loader that never ends into a failed check instead of a
    // hang.
    for (int i = 0; i < 600 && logo->getLoadFlag() != LoadFlag::Finish; ++i) engine::Director::getInstance()->stepFrames(1);
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::Finish);
    EXPECT_TRUE(LocalData::getInstance()->isComplete());
    EXPECT_TRUE(StorageData::getInstance()->isComplete());
    EXPECT_EQ(scenes->getSceneFlag(), uiflag::Farm);
    EXPECT_EQ(logo->getUIState(), UIState::Exit);
    // The saved theme became the background behind every panel.
    auto* bg = dynamic_cast<GameBg*>(scenes->getSingletonScene()->getBg());
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getTheme(), 0);
    EXPECT_EQ(bg->getPosition(), engine::Vec2(540, 720));
    // The scene flag already names the home screen, but the change needs more frames before its
    // panel is on top and the logo is off the stack.
    engine::Director::getInstance()->stepFrames(30);
    UI_Base* home = scenes->getTopUI();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getUIFlag(), uiflag::Farm);
    EXPECT_EQ(home->getFromUI(), nullptr);
    EXPECT_FALSE(scenes->isStacked(logo));
    engine::LayoutDocument::setSource(nullptr);
}

// The scene change to play makes the in-level screen, which registers
// itself and its board with the level flow.
TEST_F(AppShell, SceneChangeToPlayMakesTheInLevelScreen) {
    launch();
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    StorageData* data = StorageData::getInstance();
    // Steps one frame at a time so that the scene change is asked for as soon as the records are
    // loaded.
    for (int i = 0; i < 600 && !data->isComplete(); ++i) engine::Director::getInstance()->stepFrames(1);
    scenes->changeUI(uiflag::Load, uiflag::Logo, uiflag::Game);
    engine::Director::getInstance()->stepFrames(120);
    auto* screen = dynamic_cast<UI_Game*>(scenes->getTopUI());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(scenes->getSceneFlag(), uiflag::Game);
    EXPECT_EQ(screen->getName(), "UIGame");
    // The level flow must hold the very screen and board that are in the scene; checks for null
    // alone would let a second copy of either pass.
    EXPECT_EQ(Mgr_Game::getInstance()->getGameUI(), screen);
    ASSERT_NE(screen->getModel(), nullptr);
    EXPECT_EQ(screen->getModel()->getParent(), screen);
    EXPECT_EQ(Mgr_Game::getInstance()->getModel(), screen->getModel());
}

// After 20 frames the logo is Idle with loading under way, so the key arrives in the middle of it.
// Both the top panel and its state must be the same afterwards.
TEST_F(AppShell, BackKeyDuringLoadingDoesNothing) {
    launch();
    engine::Director::getInstance()->stepFrames(20);
    UI_Base* logo = Mgr_Scene::getInstance()->getTopUI();
    engine::Director::getInstance()->getEventDispatcher()->keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(Mgr_Scene::getInstance()->getTopUI(), logo);
    EXPECT_EQ(logo->getUIState(), UIState::Idle);
}

TEST_F(AppShell, BackgroundBeforeLoadingEndsSavesNothingAfterwardsSaves) {
    GameApplication* app = launch();
    engine::Director* director = engine::Director::getInstance();
    // Set without a flush, so the key reaches the store only if something else flushes. Before
    // loading is complete StorageData::onPause returns early, and the key must still be missing.
    engine::UserDefault::getInstance()->setStringForKey("probe", "1");
    app->applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(stored("probe"));
    app->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());

    while (!StorageData::getInstance()->isComplete() && director->getTotalFrames() < 600) director->stepFrames(1);
    // Now onPause runs onSave, and its flush writes this key out along with the records. A fresh
    // key keeps the two halves of the test apart.
    engine::UserDefault::getInstance()->setStringForKey("probe2", "1");
    app->applicationDidEnterBackground();
    EXPECT_TRUE(stored("probe2"));
    app->applicationWillEnterForeground();
}

// What the background and foreground hooks reach, in order, each with what
// the test tells of that moment.
struct FanOut {
    // The statics inside these functions are shared by the board, the audio and the test, and they
    // outlive a single test, so the log is cleared before each part and moment is reset at the
    // end.
    static std::vector<std::string>& log() {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::function<std::string()>& moment() {
        static std::function<std::string()> tell;
        return tell;
    }
    // The text from moment is taken at the instant a hook is reached, which shows what had already
    // happened by then. Calling an empty std::function throws, hence the test for one.
    static void reached(const std::string& who) { log().push_back(who + (moment() ? moment()() : "")); }
};

// The overrides don't call Model's versions, so the hooks leave a log line and do nothing else to
// the board.
class LoggedBoard : public Model {
public:
    static LoggedBoard* create() {
        auto* board = new LoggedBoard();
        board->init();
        // The new board belongs to the autorelease pool, so a caller that needs it over several
        // frames must hold a reference, as the test below does with a RefPtr.
        board->autorelease();
        return board;
    }
    void onPause() override { FanOut::reached("board"); }
    void onResume() override { FanOut::reached("board"); }
};

// Logs first and then passes the call on, so the null backend's own record of the sound stays
// right.
class LoggedAudio : public engine::NullAudioBackend {
public:
    void pause(int id) override {
        FanOut::reached("audio");
        NullAudioBackend::pause(id);
    }
    void resume(int id) override {
        FanOut::reached("audio");
        NullAudioBackend::resume(id);
    }
};

// Away: the board pauses, then the save data is written, and the audio
// pauses last. Back: the board, the save data's timers, the rate prompt's
// verdict, and the audio last.
TEST_F(AppShell, BackgroundAndForegroundReachTheManagersInTheirOrder) {
    engine::AudioEngine::setBackend(std::make_unique<LoggedAudio>());
    // A destructor does the cleanup because a failed ASSERT returns from the test early. The
    // moment functions capture the test and the save data, so they must not outlive it, and the
    // board and the backend must not reach later tests.
    struct Restore {
        ~Restore() {
            FanOut::moment() = nullptr;
            Mgr_Game::getInstance()->setModel(nullptr);
            engine::AudioEngine::setBackend(nullptr);
        }
    } restore;
    GameApplication* app = launch();
    StorageData* data = StorageData::getInstance();
    for (int i = 0; i < 600 && !data->isComplete(); ++i) engine::Director::getInstance()->stepFrames(1);
    ASSERT_TRUE(data->isComplete());
    const engine::RefPtr<LoggedBoard> board = LoggedBoard::create();
    Mgr_Game::getInstance()->setModel(board.get());
    data->setMusic(true);
    // The backend's pause and resume are called with a sound's id, so a sound has to be playing
    // for the audio to show up in the log.
    engine::AudioEngine::play2d("music/loop.mp3", true);

    engine::UserDefault::getInstance()->setStringForKey("probe", "1");
    // The probe key reaches the store with the save data's flush. The board's line without the
    // suffix and the audio's line with it therefore place the save between the two.
    FanOut::moment() = [this] { return stored("probe") ? " after the save" : ""; };
    FanOut::log().clear();
    app->applicationDidEnterBackground();
    EXPECT_EQ(FanOut::log(), (std::vector<std::string>{"board", "audio after the save"}));

    // A marker: updateStorage sets this time to now, so a value other than 0 shows that the timers
    // have been brought up to date.
    data->getSupply().current = 0;
    FanOut::moment() = [data] { return data->getSupply().current == 0 ? "" : " after the timers"; };
    Mgr_Social::getInstance()->rateGame(true, [](int) { FanOut::reached("rate"); });
    // Cleared after rateGame, so the rate line counts only if the callback runs on the return to
    // the foreground.
    FanOut::log().clear();
    app->applicationWillEnterForeground();
    EXPECT_EQ(FanOut::log(), (std::vector<std::string>{"board", "rate after the timers", "audio after the timers"}));
}

TEST_F(AppShell, DestroyAsksTheEngineToEndTwice) {
    Mgr_App::getInstance()->onDestory();
    EXPECT_EQ(engine::Director::getInstance()->getEndRequestCount(), 2);
}

// The global instance and the held application must be the same object after the second call. They
// would differ if the first one stayed held, or if its destruction cleared the instance that the
// second had just set.
TEST_F(AppShell, SecondEntryReplacesTheHeldApplication) {
    applicationInit();
    applicationInit();
    EXPECT_EQ(engine::Application::getInstance(), heldApplication());
}

TEST_F(AppShell, EndDropsTheManagersThePoolsAndTheSkeletalData) {
    launch();
    engine::Director* director = engine::Director::getInstance();
    while (!LocalData::getInstance()->isComplete() && director->getTotalFrames() < 600) director->stepFrames(1);
    ASSERT_TRUE(LocalData::getInstance()->isComplete());
    // From here to the end call each part is given something to lose: music, a pooled object and
    // skeletal data. Without that the checks at the end would pass even if nothing were dropped.
    StorageData::getInstance()->setMusic(true);
    Mgr_Sound::getInstance()->playMusic(Music::Main);
    ASSERT_FALSE(Mgr_Sound::getInstance()->getMusicPath().empty());
    Root_Object::borrowObject<Message>()->returnToPool();
    auto* factory = engine::skeletal::ArmatureFactory::getInstance();
    ASSERT_NE(factory->loadDragonBonesData("dragonbones/CatFeet_ske.json"), nullptr);

    Mgr_App::end();
    // Every accessor makes a fresh manager again.
    EXPECT_EQ(Mgr_Scene::getInstance()->getSingletonScene(), nullptr);
    EXPECT_EQ(LocalData::getInstance()->getLoadStep(), 0);
    EXPECT_EQ(Mgr_Sound::getInstance()->getMusicPath(), "");
    // The ratio is 0 because this is a new manager on which onCreate has not run.
    EXPECT_EQ(Mgr_App::getInstance()->getUIRatio(), 0);
    EXPECT_EQ(Root_Object::pooledCount(0), 0u);
    // The factory pointer from before the end is still used here: the factory stays, and only its
    // data is dropped.
    EXPECT_EQ(factory->getDragonBonesData("CatFeet"), nullptr);
}

TEST_F(AppShell, SpendingGoldAfterStartPlaysTheCoinSound) {
    engine::AudioEngine::setBackend(std::make_unique<engine::NullAudioBackend>());
    launch();
    StorageData* data = StorageData::getInstance();
    // The records load behind the logo, a step per frame.
    for (int i = 0; i < 600 && !data->isComplete(); ++i) engine::Director::getInstance()->stepFrames(1);
    ASSERT_TRUE(data->isComplete());
    // The grant makes sure that there is enough Gold for the 5 spent below.
    data->bonusItem(ItemID::Gold, 10, 2);
    auto* backend = dynamic_cast<engine::NullAudioBackend*>(engine::AudioEngine::getBackend());
    ASSERT_NE(backend, nullptr);
    // Sounds from the start and from the grant are dropped, so a coin sound found later comes from
    // the spending.
    backend->clearCalls();
    ASSERT_TRUE(data->useItem(ItemID::Gold, 5));
    const auto& sounds = Mgr_Sound::getInstance()->getSoundList();
    // Index 23 is read below, so the list needs at least 24 entries.
    ASSERT_GT(sounds.size(), 23u);
    bool coin = false;
    // Other sounds may play as well, so the search accepts the coin sound anywhere among the
    // calls.
    for (const auto& call : backend->getCalls())
        coin = coin || (call.op == engine::AudioOp::Play && call.path == sounds[23]);
    EXPECT_TRUE(coin);
}

TEST_F(AppShell, SaveDataStatisticsAfterStartReachTheHost) {
    launch();
    StorageData* data = StorageData::getInstance();
    for (int i = 0; i < 600 && !data->isComplete(); ++i) engine::Director::getInstance()->stepFrames(1);
    ASSERT_TRUE(data->isComplete());
    engine::HostBridge* host = engine::HostBridge::getInstance();
    host->clearCalls();
    // The theme is unlocked before the change. The two steps together must send a single theme
    // event.
    data->unlockTheme(data->getTheme(1));
    ASSERT_NE(data->changeTheme(1), nullptr);
    ASSERT_EQ(host->callsTo("StatsManager", "jniStatsTheme").size(), 1u);
    // The event carries the theme's index + 1, so theme 1 is reported as 2.
    EXPECT_EQ(host->callsTo("StatsManager", "jniStatsTheme")[0].args, engine::HostBridge::Values{2});
}

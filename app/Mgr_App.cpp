/*
 * Brings the game up on the engine and passes pause and resume on to its managers. onCreate is the
 * main path: it makes sure there is a view, derives the screen geometry from it, starts the
 * managers, registers the panel factories with Mgr_Scene and runs the scene with the logo panel.
 * Storage, the level flow and the in-level screen get hooks and listeners from here, so they can
 * reach sound, ads and statistics without depending on them. The singleton pointer is the shared
 * state, and end clears it along with the storage, sound and panel managers.
 */
#include "app/Mgr_App.h"

#include <new>

#include "bridge/StatsListener.h"
#include "challenge/ChallengeFailUI.h"
#include "challenge/ChallengeLevelUI.h"
#include "challenge/ChallengeRewardUI.h"
#include "challenge/ChallengeStartUI.h"
#include "challenge/ChallengeSucUI.h"
#include "challenge/UI_Challenge.h"
#include "bridge/Mgr_Ads.h"
#include "bridge/Mgr_Remote.h"
#include "bridge/Mgr_Social.h"
#include "bridge/Mgr_Stats.h"
#include "core/Root_Object.h"
#include "app/GameListener.h"
#include "challenge/ChallengeGameUI.h"
#include "game/GameBg.h"
#include "game/Mgr_Game.h"
#include "game/UI_Game.h"
#include "game/UI_EditorLevel.h"
#include "game/UI_EditorStart.h"
#include "home/UI_Farm.h"
#include "home/UI_Level.h"
#include "home/UI_LuckyDraw.h"
#include "home/UI_Request.h"
#include "home/UI_Task.h"
#include "home/UI_Exit.h"
#include "home/UI_Language.h"
#include "home/UI_Rate.h"
#include "home/UI_Set.h"
#include "home/NewThemeUI.h"
#include "home/StarGameUI.h"
#include "home/UI_Star.h"
#include "home/UI_Theme.h"
#include "panels/AddGridUI.h"
#include "panels/UI_Prop.h"
#include "panels/UI_Revive.h"
#include "panels/RewardBoxUI.h"
#include "panels/UI_GetItem.h"
#include "panels/UI_Supply.h"
#include "game/UI_Tutorial.h"
#include "panels/UI_Fail.h"
#include "panels/UI_Pass.h"
#include "panels/UI_Pause.h"
#include "panels/UI_Success.h"
#include "platform/base/Application.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/scene/Director.h"
#include "platform/scene/GLView.h"
#include "scene/Mgr_Guide.h"
#include "scene/UI_Guide.h"
#include "scene/Mgr_Scene.h"
#include "scene/Mgr_Sound.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

// Null until getInstance first succeeds, and null again after end.
Mgr_App* Mgr_App::_gInstance = nullptr;

// Creates the shell on first use and publishes it only once init has succeeded, so a failed
// allocation or init returns null and the next call tries again. A new shell has a uiRatio of 0
// until initGeometry has run on it.
Mgr_App* Mgr_App::getInstance() {
    if (!_gInstance) {
        auto* app = new (std::nothrow) Mgr_App();
        if (app && app->init()) _gInstance = app;
        else delete app;
    }
    return _gInstance;
}

Mgr_App::~Mgr_App() = default;

// Sets up nothing, because the geometry needs a view and is left to onCreate.
bool Mgr_App::init() { return true; }

// Does no work: onCreate starts the managers through the static start instead.
void Mgr_App::onStart() {}

void Mgr_App::onCreate() {
    engine::Director* director = engine::Director::getInstance();
    // A view already set on the director is kept with its own frame; only a view made here gets
    // the 1080 by 1440 frame.
    if (!director->getOpenGLView()) {
        engine::GLView* view = engine::GLView::create("Project");
        view->setFrameZoomFactor(0.65f);
        view->setFrameSize(kFrameWidth, kFrameHeight);
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60);
    // Needs the view set above, and runs before start so that the managers' onInit can already
    // read the screen geometry from the shell.
    initGeometry();
    start();

    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    // Without a panel manager or a scene the launch stops here: the managers are started, but no
    // scene runs.
    if (!scenes) return;
    scenes->setBgCreator([]() -> SceneBg* { return GameBg::create(); });
    registerPanels(scenes);
    SingletonScene* scene = scenes->createSingletonScene();
    if (!scene) return;
    // The logo panel is requested before the director gets the scene, and after registerPanels, so
    // the factories are in place for whatever panel follows it.
    scenes->runUI(uiflag::Logo);
    director->runWithScene(scene);
}

// Gives the scene manager one factory for each panel flag, and hands over the hooks that panels
// and ads need. No panel is built here; a factory builds one when it is called with a name. A new
// panel needs its header, a flag and an entry here.
void Mgr_App::registerPanels(Mgr_Scene* scenes) {
    // The return type is spelled out because each create returns its own panel class, while the
    // factories share one signature returning UI_Base*. They capture nothing, so they can outlive
    // this call.
    scenes->registerUI(uiflag::Game, [](const std::string& name) -> UI_Base* { return UI_Game::create(name); });
    scenes->registerUI(uiflag::Tutorial, [](const std::string& name) -> UI_Base* { return UI_Tutorial::create(name); });
    scenes->setThemeSheetNamer(&Mgr_Game::getThemePlist);
    // The in-level screen sits below the bridge; the host's answers are handed in.
    UI_Game::setVideoReady([] { return Mgr_Ads::getInstance()->isVideoReceived(); });
    // The ads manager is looked up inside the hook and not captured, so a bridge that was dropped
    // and made again is still the one reached.
    UI_Game::setHideBanner([] { Mgr_Ads::getInstance()->hideBannerAds(); });
    scenes->registerUI(uiflag::Farm, [](const std::string& name) -> UI_Base* { return UI_Farm::create(name); });
    scenes->registerUI(uiflag::Level, [](const std::string& name) -> UI_Base* { return UI_Level::create(name); });
    scenes->registerUI(uiflag::Prop, [](const std::string& name) -> UI_Base* { return UI_Prop::create(name); });
    scenes->registerUI(uiflag::Revive, [](const std::string& name) -> UI_Base* { return UI_Revive::create(name); });
    scenes->registerUI(uiflag::AddGrid, [](const std::string& name) -> UI_Base* { return AddGridUI::create(name); });
    scenes->registerUI(uiflag::Request, [](const std::string& name) -> UI_Base* { return UI_Request::create(name); });
    // Every video request covers the screen with the waiting panel until its answer.
    Mgr_Ads::getInstance()->setRequestDisplay([](const std::string& text, float seconds) {
        // Looked up at each request, since end destroys the panel manager; if there is none, the
        // waiting panel is not shown.
        if (Mgr_Scene* shown = Mgr_Scene::getInstance()) shown->showRequestUI(text, seconds);
    });
    scenes->registerUI(uiflag::Supply, [](const std::string& name) -> UI_Base* { return UI_Supply::create(name); });
    scenes->registerUI(uiflag::GetItem, [](const std::string& name) -> UI_Base* { return UI_GetItem::create(name); });
    scenes->registerUI(uiflag::RewardBox, [](const std::string& name) -> UI_Base* { return RewardBoxUI::create(name); });
    // The panels of a level's end and its pause.
    scenes->registerUI(uiflag::Fail, [](const std::string& name) -> UI_Base* { return UI_Fail::create(name); });
    scenes->registerUI(uiflag::Pass, [](const std::string& name) -> UI_Base* { return UI_Pass::create(name); });
    scenes->registerUI(uiflag::Pause, [](const std::string& name) -> UI_Base* { return UI_Pause::create(name); });
    scenes->registerUI(uiflag::Success, [](const std::string& name) -> UI_Base* { return UI_Success::create(name); });
    scenes->registerUI(uiflag::ChallengeGame, [](const std::string& name) -> UI_Base* { return ChallengeGameUI::create(name); });
    scenes->registerUI(uiflag::Task, [](const std::string& name) -> UI_Base* { return UI_Task::create(name); });
    scenes->registerUI(uiflag::Lucky, [](const std::string& name) -> UI_Base* { return UI_LuckyDraw::create(name); });
    scenes->registerUI(uiflag::Set, [](const std::string& name) -> UI_Base* { return UI_Set::create(name); });
    scenes->registerUI(uiflag::Language, [](const std::string& name) -> UI_Base* { return UI_Language::create(name); });
    scenes->registerUI(uiflag::Rate, [](const std::string& name) -> UI_Base* { return UI_Rate::create(name); });
    scenes->registerUI(uiflag::Exit, [](const std::string& name) -> UI_Base* { return UI_Exit::create(name); });
    // The exit panel's way out of the game: the hook leads to onDestory, which ends the director.
    UI_Exit::setAppEnd([] { Mgr_App::getInstance()->onDestory(); });
    scenes->registerUI(uiflag::Star, [](const std::string& name) -> UI_Base* { return UI_Star::create(name); });
    scenes->registerUI(uiflag::StarGame, [](const std::string& name) -> UI_Base* { return StarGameUI::create(name); });
    scenes->registerUI(uiflag::Theme, [](const std::string& name) -> UI_Base* { return UI_Theme::create(name); });
    // Theme and ThemeGame open the same class; the name handed to create is what tells the two
    // apart.
    scenes->registerUI(uiflag::ThemeGame, [](const std::string& name) -> UI_Base* { return UI_Theme::create(name); });
    scenes->registerUI(uiflag::NewTheme, [](const std::string& name) -> UI_Base* { return NewThemeUI::create(name); });
    // Developer tools: no panel of the game opens them.
    scenes->registerUI(uiflag::EditorStart, [](const std::string& name) -> UI_Base* { return UI_EditorStart::create(name); });
    scenes->registerUI(uiflag::EditorLevel, [](const std::string& name) -> UI_Base* { return UI_EditorLevel::create(name); });
    // The guide's overlay, for a guide something starts.
    scenes->registerUI(uiflag::Guide, [](const std::string& name) -> UI_Base* { return UI_Guide::create(name); });
    // The challenge map and its panels.
    scenes->registerUI(uiflag::Challenge, [](const std::string& name) -> UI_Base* { return UI_Challenge::create(name); });
    scenes->registerUI(uiflag::ChallengeLevel, [](const std::string& name) -> UI_Base* { return ChallengeLevelUI::create(name); });
    scenes->registerUI(uiflag::ChallengeStart, [](const std::string& name) -> UI_Base* { return ChallengeStartUI::create(name); });
    scenes->registerUI(uiflag::ChallengeSuc, [](const std::string& name) -> UI_Base* { return ChallengeSucUI::create(name); });
    scenes->registerUI(uiflag::ChallengeFail, [](const std::string& name) -> UI_Base* { return ChallengeFailUI::create(name); });
    scenes->registerUI(uiflag::ChallengeReward, [](const std::string& name) -> UI_Base* { return ChallengeRewardUI::create(name); });
}

// Derives the ratio, resolution policy and rectangles from the view's frame. The view must be set
// on the director first, as onCreate does. A 1080 by 1440 frame has ratio 0.75, so the height is
// fixed and the visible area is 1080 by 1440 design pixels. A 1080 by 2400 frame has ratio 0.45,
// so the width is fixed and the area is 810 by 1800.
void Mgr_App::initGeometry() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    const engine::Size frame = view->getFrameSize();
    // A view without a frame yet is taken as the shell's own frame.
    uiRatio = frame.height > 0 ? frame.width / frame.height : kFrameWidth / kFrameHeight;
    // A ratio of exactly 0.5625 counts as narrow, though both policies then give the same 810 by
    // 1440 area. The fallback ratio of 0.75 for an empty frame counts as wide.
    const bool wide = uiRatio > kRatioThreshold;
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  wide ? engine::ResolutionPolicy::FIXED_HEIGHT : engine::ResolutionPolicy::FIXED_WIDTH);
    // Read only after the design resolution is set, since the visible origin and size follow from
    // it.
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    visibleRect = engine::Rect(origin.x, origin.y, visible.width, visible.height);
    // How far the visible area exceeds the design on each axis: (1.33, 1) for the 1080 by 1440
    // frame, (1, 1.25) for the 1080 by 2400 one.
    fitRatio = engine::Vec2(visible.width / kDesignWidth, visible.height / kDesignHeight);
    // Keeps the design size and is centred sideways on a wide screen: (1080 - 810) * 0.5 puts its
    // left edge at 135. On a narrow screen it starts at 0, and the extra height, 360 of 1800, lies
    // above it.
    gameRect = engine::Rect(wide ? (visible.width - kDesignWidth) * 0.5f : 0.0f, 0.0f, kDesignWidth, kDesignHeight);
}

// Initialises storage first, with the device's language, then the level flow, then the bridges and
// the guide. Storage and the level flow are skipped when their getInstance gives null.
void Mgr_App::start() {
    if (StorageData* data = StorageData::getInstance()) {
        const engine::Application* app = engine::Application::getInstance();
        // Without an application object the language is worked out from the system locale.
        data->onInit(app ? app->getCurrentLanguage()
                         : engine::Application::languageFromLocale(engine::Application::systemLocale()));
        // Storage sits below the sound player, so the coin sound of a spend is handed in.
        data->setSoundHook([](int index, float volume) {
            // The sound player is looked up at each call because end destroys it; without one the
            // spend is silent.
            if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(index, volume);
        });
        data->setEvents(&StatsListener::shared());
    }
    if (Mgr_Game* game = Mgr_Game::getInstance()) {
        game->onInit();
        // Connected after onInit, so on a first start an event raised during the level flow's own
        // set-up does not reach the bridges.
        game->setEvents(&GameListener::shared());
    }
    Mgr_Remote::getInstance()->onInit();
    Mgr_Ads::getInstance()->onInit();
    Mgr_Stats::getInstance()->onInit();
    Mgr_Social::getInstance()->onInit();
    Mgr_Guide::getInstance()->onInit();
}

// Takes the panels down first, while storage, sound and the shell still exist for them to use.
void Mgr_App::end() {
    Mgr_Scene::destroyInstance();
    // The level flow offers no way to drop it from outside yet.
    StorageData::resetInstance();
    LocalData::destroyInstance();
    Mgr_Sound::destroyInstance();
    // The static pointer is cleared before the release, so getInstance cannot hand out the object
    // while it is being destroyed. A later getInstance makes a new shell, whose geometry is unset
    // until onCreate runs.
    Mgr_App* app = _gInstance;
    _gInstance = nullptr;
    if (app) app->release();
    // Emptied after the panels and the shell are gone, so objects they give back to a pool on the
    // way out are dropped too.
    Root_Object::clearPool(0);
    engine::skeletal::ArmatureFactory::getInstance()->clear();
}

// The level flow pauses before storage, so any change it makes to the stored data on pausing is in
// place when storage handles its own pause. Sound comes last.
void Mgr_App::onPause() {
    if (Mgr_Game* game = Mgr_Game::getInstance()) game->onPause();
    if (StorageData* data = StorageData::getInstance()) data->onPause();
    Mgr_Remote::getInstance()->onPause();
    Mgr_Ads::getInstance()->onPause();
    Mgr_Stats::getInstance()->onPause();
    Mgr_Social::getInstance()->onPause();
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->onPause();
}

// Runs in the same order as onPause, not the reverse, so storage and the bridges have resumed
// before sound does.
void Mgr_App::onResume() {
    if (Mgr_Game* game = Mgr_Game::getInstance()) game->onResume();
    if (StorageData* data = StorageData::getInstance()) data->onResume();
    Mgr_Remote::getInstance()->onResume();
    Mgr_Ads::getInstance()->onResume();
    Mgr_Stats::getInstance()->onResume();
    Mgr_Social::getInstance()->onResume();
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->onResume();
}

// Ends only the engine; the managers and the shell stay as they are, and dropping them is left to
// end.
void Mgr_App::onDestory() {
    engine::Director* director = engine::Director::getInstance();
    // Asked twice: the engine on the phone acts on the second request.
    director->end();
    director->end();
}

// Stretches a design position over the visible area in place, without adding the visible origin.
// On a 1080 by 1440 frame (405, 720) becomes (540, 720), still the centre.
void Mgr_App::fitVec2(engine::Vec2& point) const {
    point.x *= fitRatio.x;
    point.y *= fitRatio.y;
}

// The same scaling as fitVec2, returned as a new point.
engine::Vec2 Mgr_App::fitXY(float x, float y) const { return engine::Vec2(x * fitRatio.x, y * fitRatio.y); }

// Needs no shell object, since the language code comes from storage.
std::string Mgr_App::getGlobalization(const std::string& pattern) { return StorageData::formatLanguage(pattern); }

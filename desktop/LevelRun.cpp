#include "desktop/LevelRun.h"

#include <cstdio>

#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/EventKeyboard.h"
#include "platform/ui/Layout.h"
#include "scene/UI_Base.h"
#include "platform/scene/Scheduler.h"
#include "scene/Mgr_Scene.h"
#include "scene/UI_Base.h"
#include "scene/UIFlag.h"
#include "storage/ItemID.h"

namespace {

const char* const kFrameKey = "desktop.levelRun";
// Frames between the end of a level and the end of the run: the win's
// records are written at once, this lets its clips and sounds start.
constexpr int kFramesAfterOver = 60;
// Frames the home road waits after each tap or key, so clips and scene
// changes can start before it looks again.
constexpr int kRoadPause = 30;
constexpr int kRoadTouchId = 7;

} // namespace

LevelRun::LevelRun(const Options& runOptions) : options(runOptions) { player.setBoosters(options.boosters); }

LevelRun::~LevelRun() {
    if (attached) engine::Director::getInstance()->getScheduler()->unschedule(kFrameKey, nullptr);
}

const char* LevelRun::resultOf(int state) {
    switch (state) {
    case game::GotoWin:
    case game::GotoSuc:
    case game::GotoNext:
        return "win";
    case game::GotoRevive:
    case game::GotoFail:
        return "loss";
    case game::None:
        return "none";
    default:
        return "playing";
    }
}

void LevelRun::attach() {
    if (attached) return;
    attached = true;
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { onFrame(); }, nullptr, 0,
                                                              engine::Scheduler::REPEAT_FOREVER, 0, false, kFrameKey);
}

void LevelRun::startLevel() {
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    // Start-up ends on the home screen; a scene change still running is left alone.
    if (!scenes || scenes->getSceneFlag() != uiflag::Farm || scenes->getToUIFlag() != uiflag::None) return;
    started = true;
    Mgr_Game::getInstance()->gotoGame(options.level, false);
    scenes->changeUI(uiflag::Load, scenes->getSceneFlag(), uiflag::Game);
}

bool LevelRun::noteResult(const std::string& result, bool deciding) {
    const bool over = (result == "win" || result == "loss") && !deciding;
    if (over && !wasOver) ++levelEnds;
    // A revive puts the level back in play: its end is counted afresh.
    if (!over) framesSinceOver = 0;
    wasOver = over;
    return over;
}

bool LevelRun::playFromHome() {
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    Mgr_Game* game = Mgr_Game::getInstance();
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    const bool inLevel = scenes && scenes->getSceneFlag() == uiflag::Game;
    UI_Base* top = scenes ? scenes->getTopUI() : nullptr;
    const bool deciding = AutoPlayer::offerButton(top, false) || (top && top->getUIFlag() == uiflag::Request);
    if (inLevel) noteResult(resultOf(game->getState()), deciding);
    if (!scenes || scenes->getToUIFlag() != uiflag::None) return false;
    if (cooldown > 0) {
        --cooldown;
        return inLevel;
    }
    if (!top || top->getUIState() != UIState::Idle) return inLevel;
    const UIFlag flag = top->getUIFlag();
    // The tutorial is closed by the player with its button.
    if (inLevel && (flag == uiflag::Game || flag == uiflag::Tutorial)) return true;
    if (deciding) {
        player.onOffer(top, options.acceptOffers, input);
        return false;
    }
    // The level panels are gone through with their buttons (Next, Replay).
    if (PanelTapper::buttonToTap()) {
        tapper.onFrame(input);
        return false;
    }
    if (scenes->getSceneFlag() == uiflag::Farm && (flag == uiflag::Farm || flag == uiflag::Level)) {
        // The level button of an idle level tab; another tab is switched back first.
        UI_Base* tab = scenes->getUi(uiflag::Level);
        engine::Node* target = nullptr;
        if (tab && tab->getUIState() == UIState::Idle && tab->getUIPanel()) {
            target = tab->getUIPanel()->seekByName("LevelBtn");
        } else if (UI_Base* home = scenes->getUi(uiflag::Farm)) {
            engine::Node* bar = home->getUIPanel() ? home->getUIPanel()->getChildByName("CD") : nullptr;
            engine::Node* levelTab = bar ? bar->getChildByName("Level") : nullptr;
            target = levelTab ? levelTab->getChildByName("Panel") : nullptr;
        }
        if (!target) return false;
        const engine::Size size = target->getContentSize();
        const engine::Vec2 at = target->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        input->touchBegan(kRoadTouchId, at);
        input->touchEnded(kRoadTouchId, at);
        cooldown = kRoadPause;
        return false;
    }
    // A panel over play or over the home screen: closed, as a player would.
    input->keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
    cooldown = kRoadPause;
    return false;
}

void LevelRun::onFrame() {
    if (options.autoplay && options.level == 0) {
        started = true;
        Mgr_Game* game = Mgr_Game::getInstance();
        engine::Director* director = engine::Director::getInstance();
        const bool reached = levelEnds >= options.levels;
        if (!reached && playFromHome())
            player.onFrame(game->getModel(), game->isPlaying(), director->getEventDispatcher());
        if (options.endWhenOver && reached && ++framesSinceOver == kFramesAfterOver) director->end();
        return;
    }
    if (options.level > 0 && !started) startLevel();
    if (!started || leftLevel) return;
    Mgr_Game* game = Mgr_Game::getInstance();
    if (options.homeAfter > 0 && Mgr_Scene::getInstance()->getSceneFlag() == uiflag::Game &&
        ++framesInLevel == options.homeAfter) {
        leftLevel = true;
        game->gotoMap(false);
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    if (options.autoplay) {
        player.onFrame(game->getModel(), game->isPlaying(), director->getEventDispatcher());
        // Past the last level of the run its end panel is left as it is.
        if (levelEnds < options.levels) tapper.onFrame(director->getEventDispatcher());
    }
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    UI_Base* top = scenes ? scenes->getTopUI() : nullptr;
    // An offer or the wait for its video still decides how the level ends.
    const bool deciding = AutoPlayer::offerButton(top, false) || (top && top->getUIFlag() == uiflag::Request);
    if (options.autoplay) player.onOffer(top, options.acceptOffers, director->getEventDispatcher());
    const bool over = noteResult(resultOf(game->getState()), deciding);
    if (options.endWhenOver && over && levelEnds >= options.levels && ++framesSinceOver == kFramesAfterOver)
        director->end();
}

std::string LevelRun::summary(int frames) const {
    Mgr_Game* game = Mgr_Game::getInstance();
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    char line[256];
    std::snprintf(line, sizeof line, "tiletray: frames %d scene %d level %d state %d score %d stars %d result %s", frames,
                  scenes ? scenes->getSceneFlag() : uiflag::None, game->getLevel(), game->getState(),
                  game->getTotalScore(), game->getGameInfo().star, resultOf(game->getState()));
    return line;
}

std::string LevelRun::boosterSummary() const {
    char line[128];
    std::snprintf(line, sizeof line, "tiletray: booster taps undo %d refresh %d hint %d",
                  player.getBoosterTaps(static_cast<int>(ItemID::Undo)),
                  player.getBoosterTaps(static_cast<int>(ItemID::Refresh)),
                  player.getBoosterTaps(static_cast<int>(ItemID::Hint)));
    return line;
}

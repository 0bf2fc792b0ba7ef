#include "desktop/LevelRun.h"

#include <cstdio>

#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scheduler.h"
#include "scene/Mgr_Scene.h"
#include "scene/UIFlag.h"

namespace {

const char* const kFrameKey = "desktop.levelRun";
// Frames between the end of a level and the end of the run: the win's
// records are written at once, this lets its clips and sounds start.
constexpr int kFramesAfterOver = 60;

} // namespace

LevelRun::LevelRun(const Options& runOptions) : options(runOptions) {}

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

void LevelRun::onFrame() {
    if (options.level > 0 && !started) startLevel();
    if (!started) return;
    Mgr_Game* game = Mgr_Game::getInstance();
    engine::Director* director = engine::Director::getInstance();
    if (options.autoplay) {
        player.onFrame(game->getModel(), game->isPlaying(), director->getEventDispatcher());
        tapper.onFrame(director->getEventDispatcher());
    }
    const std::string result = resultOf(game->getState());
    const bool over = result == "win" || result == "loss";
    if (over && !wasOver) ++levelEnds;
    wasOver = over;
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

#include "panels/UI_Fail.h"

#include "bridge/Mgr_Ads.h"
#include "game/Mgr_Game.h"
#include "panels/LevelSkip.h"
#include "scene/Mgr_Sound.h"

void UI_Fail::initWidgets() {
    UI_Base::initWidgets();
    LevelSkip::showPrice(infoPanel);
}

void UI_Fail::askThenRetry(bool replay) {
    engine::RefGuard keep(this);
    Mgr_Ads::getInstance()->showInterstitialAds(0, [this, replay](int) { retryGame(replay); });
}

void UI_Fail::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ReplayBtn" || name == "ExitBtn") {
        uiState = UIState::Busy;
        askThenRetry(name == "ReplayBtn");
    } else if (name == "PassBtn") {
        uiState = UIState::Busy;
        if (LevelSkip::buy()) LevelSkip::pass(this);
        else uiState = UIState::Idle;
    }
}

void UI_Fail::onTouchKeyBack() {
    if (isTouchAvailable()) askThenRetry(false);
}

void UI_Fail::retryGame(bool replay) {
    engine::RefGuard keep(this);
    onExitUI("exit");
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->resumePlayingMusic(Music::Main);
    Mgr_Game* game = Mgr_Game::getInstance();
    if (replay) game->setState(game::GotoReplay, 0);
    else game->gotoMap(false);
}

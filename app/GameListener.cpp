/*
 * Passes the level flow's events on to the statistics, ads and social bridges and keeps no state
 * of its own.
 */
#include "app/GameListener.h"

#include "bridge/Mgr_Ads.h"
#include "bridge/Mgr_Social.h"
#include "bridge/Mgr_Stats.h"
#include "game/GameInfo.h"

GameListener& GameListener::shared() {
    static GameListener listener;
    return listener;
}

void GameListener::statsLevelState(int state, int level) { Mgr_Stats::getInstance()->statsLevelState(state, level); }

// Unpacks GameInfo into six separate arguments; their order here has to match the parameters of
// Mgr_Stats::statsGameInfo.
void GameListener::statsGameInfo(int level, const GameInfo& info) {
    Mgr_Stats::getInstance()->statsGameInfo(level, info.addGridAmount, info.undoAmount, info.refreshAmount,
                                            info.hintAmount, info.reviveAmount, info.passAmount);
}

void GameListener::hideBannerAds() { Mgr_Ads::getInstance()->hideBannerAds(); }

void GameListener::addRateAmount(int n) { Mgr_Social::getInstance()->addRateAmount(n); }

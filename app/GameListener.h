#pragma once

#include "game/GameEvents.h"

// Hands the level flow's events to the bridges, looked up at each event
// (a bridge may be dropped and made again).
class GameListener : public GameEvents {
public:
    // The one the shell connects at start-up.
    static GameListener& shared();

    void statsLevelState(int state, int level) override;
    void statsGameInfo(int level, const GameInfo& info) override;
    void hideBannerAds() override;
    void addRateAmount(int n) override;
};

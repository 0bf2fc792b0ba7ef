#pragma once

struct GameInfo;

// What the level flow tells the host side: statistics, the banner and the
// rate prompt's count. The board sits below the bridges, so the shell
// connects a listener at start-up; this base drops every event.
class GameEvents {
public:
    GameEvents() = default;
    GameEvents(const GameEvents&) = delete;
    GameEvents& operator=(const GameEvents&) = delete;
    virtual ~GameEvents();

    // 9 play began, 0 lost or replayed, 1 won.
    virtual void statsLevelState(int state, int level);
    // At every won and skipped level.
    virtual void statsGameInfo(int level, const GameInfo& info);
    virtual void hideBannerAds();
    // One more win towards the rate prompt.
    virtual void addRateAmount(int n);
};

#pragma once

#include <string>

// Statistics events for the host. Each event is one host call; on this
// machine there is no host, so the events go nowhere.
class Mgr_Stats {
public:
    static Mgr_Stats* getInstance();
    Mgr_Stats(const Mgr_Stats&) = delete;
    Mgr_Stats& operator=(const Mgr_Stats&) = delete;

    void onInit();
    // Application to the background and back.
    void onPause();
    void onResume();

    // Grants and booster uses are not reported.
    void statsItem(const std::string& name, int amount, int source);
    void statsUseItem(const std::string& name, int amount);
    // The day statistics' JSON text.
    void statsDay(const std::string& text);
    // A daily task that ran out: its set and its progress.
    void statsTask(int id, int amount);
    // The new theme's index + 1.
    void statsTheme(int n);
    // The challenge stage reached when its day ended.
    void statsChallenge(int index);

private:
    Mgr_Stats() = default;
    static Mgr_Stats* _gInstance;
};

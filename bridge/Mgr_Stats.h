#pragma once

// Statistics events for the host.
class Mgr_Stats {
public:
    static Mgr_Stats* getInstance();
    Mgr_Stats(const Mgr_Stats&) = delete;
    Mgr_Stats& operator=(const Mgr_Stats&) = delete;

    void onInit();
    // Application to the background and back.
    void onPause();
    void onResume();

private:
    Mgr_Stats() = default;
    static Mgr_Stats* _gInstance;
};

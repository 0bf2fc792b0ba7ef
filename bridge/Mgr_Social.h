#pragma once

// Rating and the host's social login.
class Mgr_Social {
public:
    static Mgr_Social* getInstance();
    Mgr_Social(const Mgr_Social&) = delete;
    Mgr_Social& operator=(const Mgr_Social&) = delete;

    void onInit();
    // Application to the background and back.
    void onPause();
    void onResume();

private:
    Mgr_Social() = default;
    static Mgr_Social* _gInstance;
};

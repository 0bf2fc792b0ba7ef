#pragma once

// The remote settings.
class Mgr_Remote {
public:
    static Mgr_Remote* getInstance();
    Mgr_Remote(const Mgr_Remote&) = delete;
    Mgr_Remote& operator=(const Mgr_Remote&) = delete;

    void onInit();
    // Application to the background and back.
    void onPause();
    void onResume();

private:
    Mgr_Remote() = default;
    static Mgr_Remote* _gInstance;
};

#pragma once

// Rewarded videos and the host's advertisements.
class Mgr_Ads {
public:
    static Mgr_Ads* getInstance();
    Mgr_Ads(const Mgr_Ads&) = delete;
    Mgr_Ads& operator=(const Mgr_Ads&) = delete;

    void onInit();
    // Application to the background and back.
    void onPause();
    void onResume();

private:
    Mgr_Ads() = default;
    static Mgr_Ads* _gInstance;
};

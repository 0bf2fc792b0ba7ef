#pragma once

// The step-by-step guide. No guide runs yet.
class Mgr_Guide {
public:
    static Mgr_Guide* getInstance();
    Mgr_Guide(const Mgr_Guide&) = delete;
    Mgr_Guide& operator=(const Mgr_Guide&) = delete;

    void onInit();

private:
    Mgr_Guide() = default;
    static Mgr_Guide* _gInstance;
};

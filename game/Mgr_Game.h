#pragma once

// The level-flow manager.
class Mgr_Game {
public:
    static Mgr_Game* getInstance();
    Mgr_Game(const Mgr_Game&) = delete;
    Mgr_Game& operator=(const Mgr_Game&) = delete;
    virtual ~Mgr_Game();

    virtual bool init();
    void onInit();
    // Background and foreground: the board's pause and resume.
    void onPause();
    void onResume();

protected:
    Mgr_Game();

private:
    static Mgr_Game* _gInstance;
};

#pragma once

#include <string>

#include "desktop/AutoPlayer.h"

// What the runner does beside the game, frame by frame: once start-up has
// reached the home screen it starts the level of --level as the level tab
// does (the level-flow manager's entry, then the scene change to the
// in-level screen); it lets the autoplayer tap; and it can end the run a
// little after the level has ended, so a headless run stops at its result.
class LevelRun {
public:
    struct Options {
        // 0: no level is started.
        int level = 0;
        bool autoplay = false;
        // End the run (as the game's own exit does) once the level is over.
        bool endWhenOver = false;
        // Frames the level's screen is up before the run leaves it for the
        // home screen as the in-level "home" button does; 0: it stays.
        int homeAfter = 0;
    };

    explicit LevelRun(const Options& options);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // "win", "loss", "playing" (from the build to the end of play) or "none".
    static const char* resultOf(int state);

    // Runs onFrame every frame step from now on, until destroyed.
    void attach();
    void onFrame();

    bool hasStartedLevel() const { return started; }
    bool hasLeftLevel() const { return leftLevel; }
    const AutoPlayer& getPlayer() const { return player; }
    // One line: frames, scene flag, level, state, score, stars and result.
    std::string summary(int frames) const;

private:
    void startLevel();

    Options options;
    AutoPlayer player;
    bool attached = false;
    bool started = false;
    int framesSinceOver = 0;
    int framesInLevel = 0;
    bool leftLevel = false;
};

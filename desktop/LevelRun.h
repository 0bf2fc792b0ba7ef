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
        // The autoplayer uses the booster buttons when stuck and closes the tutorial.
        bool boosters = true;
        // End the run (as the game's own exit does) once the level is over.
        bool endWhenOver = false;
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
    const AutoPlayer& getPlayer() const { return player; }
    // One line: frames, scene flag, level, state, score, stars and result.
    std::string summary(int frames) const;
    // One line: the booster buttons the autoplayer tapped.
    std::string boosterSummary() const;

private:
    void startLevel();

    Options options;
    AutoPlayer player;
    bool attached = false;
    bool started = false;
    int framesSinceOver = 0;
};

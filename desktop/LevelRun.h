#pragma once

#include <string>

#include "desktop/AutoPlayer.h"
#include "desktop/PanelTapper.h"

// What the runner does beside the game, frame by frame: once start-up has
// reached the home screen it starts the level of --level as the level tab
// does (the level-flow manager's entry, then the scene change to the
// in-level screen); it lets the autoplayer tap, on the board and through the
// panels between levels; and it can end the run a little after a set number
// of level ends, so a headless run stops at its result.
class LevelRun {
public:
    struct Options {
        // 0: no level is started.
        int level = 0;
        bool autoplay = false;
        // End the run (as the game's own exit does) once the level is over.
        bool endWhenOver = false;
        // Level ends before the run ends; the autoplayer taps through the
        // panels between them.
        int levels = 1;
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
    const PanelTapper& getTapper() const { return tapper; }
    // Times a level has ended so far (won or lost).
    int getLevelEnds() const { return levelEnds; }
    // One line: frames, scene flag, level, state, score, stars and result.
    std::string summary(int frames) const;

private:
    void startLevel();

    Options options;
    AutoPlayer player;
    PanelTapper tapper;
    bool attached = false;
    bool wasOver = false;
    int levelEnds = 0;
    bool started = false;
    int framesSinceOver = 0;
};

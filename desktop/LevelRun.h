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
//
// Autoplayed without a level it starts from the home screen as a player
// does: it taps the level button, plays, goes on through the level panels
// (and presses the back key on any other panel over play or over the home
// screen) level after level.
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
        // Level ends (won or lost) before the run ends; the autoplayer taps
        // through the panels between them.
        int levels = 1;
        // The autoplayer takes what the offers in a level give (else declines them).
        bool acceptOffers = false;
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
    const PanelTapper& getTapper() const { return tapper; }
    // Times a level has ended so far (won or lost).
    int getLevelEnds() const { return levelEnds; }
    // One line: frames, scene flag, level, state, score, stars and result.
    std::string summary(int frames) const;
    // One line: the booster buttons the autoplayer tapped.
    std::string boosterSummary() const;

private:
    void startLevel();
    // One frame of the road from the home screen; true while a level plays.
    bool playFromHome();
    // Counts a level's end once; an offer still deciding it is not an end yet.
    // True while the level is over.
    bool noteResult(const std::string& result, bool deciding);

    Options options;
    AutoPlayer player;
    PanelTapper tapper;
    bool attached = false;
    bool wasOver = false;
    int levelEnds = 0;
    bool started = false;
    int framesSinceOver = 0;
    // The home road: frames to wait before the next tap or key.
    int cooldown = 0;
    int framesInLevel = 0;
    bool leftLevel = false;
};

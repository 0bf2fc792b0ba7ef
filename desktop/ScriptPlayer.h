#pragma once

#include <functional>

#include "desktop/Script.h"

namespace engine {
class DesktopHost;
}

// Replays a script into a desktop host, in the host's frame hook (before each
// step, like input from the window). Each command takes its frame, so the
// next line runs on the next frame; a drag takes one frame more than its
// moves; a wait holds the lines after it; an `until` already true takes none.
class ScriptPlayer {
public:
    // What the waits read of the game: the scene flag once no scene change
    // runs (else none), and the level state.
    struct Probe {
        std::function<int()> settledScene;
        std::function<int()> levelState;
    };
    // A probe of the game's scene and level-flow managers.
    static Probe gameProbe();

    ScriptPlayer(Script script, Probe probe);

    // Runs what is due in this frame of dt seconds.
    void onFrame(engine::DesktopHost& host, float dt);
    bool isDone() const { return next >= script.getSteps().size(); }
    // The line run or waited on now; null once done.
    const Script::Step* current() const;

private:
    // Still running, over (the next line runs next frame), or over without
    // having used the frame.
    enum class Outcome { Running, Over, OverAtOnce };
    Outcome run(const Script::Step& step, engine::DesktopHost& host, float dt);

    Script script;
    Probe probe;
    std::size_t next = 0;
    // Frames into the current step, and its frame time so far.
    int framesIn = 0;
    double secondsIn = 0;
};

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Geometry.h"

// A replayable session for the runner: one command a line, '#' starting a
// comment line, blank lines ignored. Points are design coordinates.
//
//   tap X Y                    touch down and up at (X, Y)
//   drag X1 Y1 X2 Y2 [FRAMES]  down at the first point, moved evenly to the
//                              second over FRAMES frames (10), up there
//   back                       the back key, pressed and released
//   background | foreground    the app leaves the screen, or comes back
//   frames N                   the next line runs N frames later
//   seconds S                  ... once S seconds of frame time have passed
//   until scene FLAG           ... once the scene is FLAG and no change runs
//   until state STATE          ... once the level state is STATE
//   shot PATH                  a PNG of this frame (PATH is the rest of the line)
class Script {
public:
    struct Step {
        enum class Kind { Tap, Drag, Back, Background, Foreground, Frames, Seconds, UntilScene, UntilState, Shot };
        Kind kind = Kind::Frames;
        // 1 for the first line of the text.
        int line = 0;
        engine::Vec2 from, to;
        // Frames of a drag or a wait; the scene flag or level state waited for.
        int count = 0;
        double seconds = 0;
        std::string path;
    };

    // False with "line N: why" in `error` and no steps kept.
    static bool parse(std::string_view text, Script& out, std::string& error);
    // The line as a script writes it (shot paths included), for messages.
    static std::string describe(const Step& step);

    const std::vector<Step>& getSteps() const { return steps; }

private:
    std::vector<Step> steps;
};

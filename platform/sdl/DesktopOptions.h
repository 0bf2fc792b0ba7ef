#pragma once

#include <map>
#include <string>

namespace engine {

// How the desktop host runs: in a window, or headless onto a surface with a
// fixed time step for a set number of frames.
struct DesktopOptions {
    bool headless = false;
    // Window size in points, or the headless surface in pixels.
    int width = 540;
    int height = 960;
    // Frames to run; 0 runs until the window closes or the game ends
    // (headless runs at least one frame).
    int frames = 0;
    // Frame number (1 is the first frame) to PNG path.
    std::map<int, std::string> screenshots;
    // PNG of the last frame of the run, however the run ends.
    std::string lastScreenshot;
    // The window's title; the program names itself.
    std::string title;
    bool vsync = true;
};

} // namespace engine

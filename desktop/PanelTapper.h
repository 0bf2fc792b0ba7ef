#pragma once

namespace engine {
class EventDispatcher;
class Node;
} // namespace engine

// Goes on through the panels between levels as a player who wants to keep
// playing would: Next on the success panel, Replay on the fail panel. It
// taps only the top panel once it is idle and its button has grown in, a
// while after that, through the touch dispatcher as a finger does.
class PanelTapper {
public:
    // Frames an idle panel is looked at before its button is tapped (at least 1).
    explicit PanelTapper(int framesBeforeTap = 30);

    // The button to go on with on the top panel, when there is one to tap now.
    static engine::Node* buttonToTap();

    // One frame; true when it tapped.
    bool onFrame(engine::EventDispatcher* input);
    int getTaps() const { return taps; }

private:
    int framesBeforeTap;
    int waited = 0;
    int taps = 0;
};

#pragma once

#include <string>

// Runner steps for the reward panels, frame by frame beside the level run.
//
// --supply: once the level is in play and the supply timer has run out on
// the clock, taps the in-level screen's supply box, then "WatchBtn" (the
// host's answer is --video-answer's), and once the box is open
// "ReceiveBtn"; the end of the run prints the stock it left in the store.
//
// --panel NAME[:DATA]: once start-up has reached the home screen, pushes
// the panel of that name with DATA as its intent data; for "UIGetItem"
// DATA is ID:N, put into the got-items list first as a purchase would.
class PanelRun {
public:
    struct Options {
        bool supply = false;
        std::string panel;
    };

    explicit PanelRun(const Options& options);
    ~PanelRun();
    PanelRun(const PanelRun&) = delete;
    PanelRun& operator=(const PanelRun&) = delete;

    bool isActive() const { return options.supply || !options.panel.empty(); }
    void attach();
    void onFrame();
    // "supply <step>, gold G undo U refresh R hint H".
    std::string summary() const;

private:
    void stepSupply();
    // Moves to the step and prints the frame it was reached on.
    void advance(int step);
    void openPanel();

    Options options;
    bool attached = false;
    bool panelOpened = false;
    // 0 waiting for the box, 1 supply panel asked for, 2 video asked for, 3 granted.
    int supplyStep = 0;
    // Frames the opened box has been idle.
    int openedFrames = 0;
};

#pragma once

#include <string>

// --challenge-win: every time a scene change lands on the challenge board
// and no board panel stands there to play, opens the win panel as a won
// board would, so the challenge's road from the map through its win, the
// walk and the reward boxes runs without the board.
class ChallengeWinRun {
public:
    explicit ChallengeWinRun(bool enabled) : enabled(enabled) {}
    ~ChallengeWinRun();
    ChallengeWinRun(const ChallengeWinRun&) = delete;
    ChallengeWinRun& operator=(const ChallengeWinRun&) = delete;

    void attach();
    void onFrame();
    // "challenge index I next N state S, wins W".
    std::string summary() const;

private:
    bool enabled = false;
    bool attached = false;
    // Set while the current arrival on the board has had its win panel.
    bool opened = false;
    int wins = 0;
};

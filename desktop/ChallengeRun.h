#pragma once

#include <string>

class ChallengeGameUI;

namespace engine {
class EventDispatcher;
}

// Runner steps for the challenge board, frame by frame. With `open`
// (--challenge), once start-up has reached the home screen it changes scene
// to the challenge board as the challenge level panel does, and the run can
// end a little after the stage is won or lost. With autoplay it taps,
// through the touch dispatcher, three Active tiles of one face, a face with
// a target still unmet first, on whichever board stands (--play-challenge:
// the boards a script reaches through the challenge map).
class ChallengeRun {
public:
    struct Options {
        bool open = false;
        bool autoplay = false;
        bool endWhenOver = false;
    };

    explicit ChallengeRun(const Options& options);
    ~ChallengeRun();
    ChallengeRun(const ChallengeRun&) = delete;
    ChallengeRun& operator=(const ChallengeRun&) = delete;

    bool isActive() const { return options.open || options.autoplay; }
    void attach();
    void onFrame();
    // One tap of the rule on a board in play; false when no face has three
    // Active tiles in reach.
    static bool tapNext(ChallengeGameUI& board, engine::EventDispatcher* input);
    // "challenge state S targets A/T result win|loss|playing|none".
    std::string summary() const;

private:
    Options options;
    bool attached = false;
    bool started = false;
    int wait = 0;
    int framesSinceOver = 0;
    // What the board showed last, kept for the summary after the run.
    int lastState = -1;
    int amount = 0;
    int target = 0;
};

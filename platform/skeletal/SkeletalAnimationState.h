#pragma once

#include <string>

#include "platform/base/Ref.h"

namespace engine::skeletal {

// One play of an animation: its clock, the plays done, and its fade.
class AnimationState : public Ref {
public:
    // Speed of this play on top of the animation controller's; negative or
    // non-finite values count as 0 (the play holds still).
    float timeScale = 1.0f;

    AnimationState(std::string name, double secondsPerPlay, int playTimes, float fadeInTime);

    const std::string& getName() const { return _name; }
    // Plays asked for; 0 repeats forever.
    int getPlayTimes() const { return _playTimes; }
    // Plays finished so far.
    int getCurrentPlayTimes() const;
    // Seconds per play at time scale 1.
    float getTotalTime() const { return static_cast<float>(_duration); }
    // Seconds into the current play.
    float getCurrentTime() const { return static_cast<float>(_time); }

    bool isPlaying() const { return _playing; }
    bool isCompleted() const { return _completed; }
    bool isFadingIn() const { return !_fadingOut && _fadeElapsed < _fadeTime; }
    bool isFadingOut() const { return _fadingOut; }
    // 0 to 1: how far the fade in (or, while fading out, the weight left).
    float getFadeProgress() const;

    // True once stop() or another animation has ended this play.
    bool isInterrupted() const { return _interrupted; }

    // Pauses and resumes this play; a completed play stays completed.
    void play();
    void stop();

private:
    friend class Animation;

    struct Step {
        long long loops = 0;
        bool completed = false;
    };
    // Moves the clock by `dt` seconds of the controller's time.
    Step advance(double dt);
    void advanceFade(double dt);
    void startFadeOut(float fadeOutTime);
    bool fadeOutDone() const { return _fadingOut && _fadeElapsed >= _fadeTime; }

    std::string _name;
    double _duration;
    int _playTimes;
    long long _currentPlayTimes = 0;
    double _time = 0;
    double _fadeTime;
    double _fadeElapsed = 0;
    double _fadeStartWeight = 1;
    bool _playing = true;
    bool _completed = false;
    bool _fadingOut = false;
    // Set when stop() or another animation ends this play: events it had
    // already queued in the same step are dropped.
    bool _interrupted = false;
};

} // namespace engine::skeletal

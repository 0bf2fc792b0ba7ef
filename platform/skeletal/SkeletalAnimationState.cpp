/*
 * Keeps two clocks for one play of an animation: the position within the clip and the progress of
 * its fade. advance() scales the time step, moves the play clock and returns a Step telling how
 * many loops ended and whether the last play did, while advanceFade() runs even when the play is
 * stopped. startFadeOut() ends the play for good, since play() refuses a state that is completed
 * or fading out.
 */
#include "platform/skeletal/SkeletalAnimationState.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::skeletal {

namespace {
// Frame times are floats: a play ends when its clock is within this of the end.
constexpr double kEndTolerance = 1e-6;

double sanitizeScale(float s) { return std::isfinite(s) && s > 0 ? s : 0.0; }
}  // namespace

AnimationState::AnimationState(std::string name, double secondsPerPlay, int playTimes, float fadeInTime)
    : _name(std::move(name)),
      _duration(std::isfinite(secondsPerPlay) && secondsPerPlay > 0 ? secondsPerPlay : 0),
      _playTimes(std::max(playTimes, 0)),
      _fadeTime(std::isfinite(fadeInTime) && fadeInTime > 0 ? fadeInTime : 0) {}

int AnimationState::getCurrentPlayTimes() const {
    return static_cast<int>(std::min<long long>(_currentPlayTimes, INT_MAX));
}

float AnimationState::getFadeProgress() const {
    const double p = _fadeTime > 0 ? std::min(_fadeElapsed / _fadeTime, 1.0) : 1.0;
    return static_cast<float>(_fadingOut ? _fadeStartWeight * (1 - p) : p);
}

void AnimationState::play() {
    if (_completed || _fadingOut) return;
    _playing = true;
    _interrupted = false;
}

void AnimationState::stop() {
    _playing = false;
    _interrupted = true;
}

void AnimationState::advanceFade(double dt) {
    if (_fadeElapsed < _fadeTime) _fadeElapsed = std::min(_fadeElapsed + dt, _fadeTime);
}

void AnimationState::startFadeOut(float fadeOutTime) {
    // Read before the fade fields are reset: a fade in cut short at 0.4 fades out from 0.4 instead
    // of jumping to full weight.
    _fadeStartWeight = getFadeProgress();
    _fadingOut = true;
    _playing = false;
    _interrupted = true;
    _fadeTime = std::isfinite(fadeOutTime) && fadeOutTime > 0 ? fadeOutTime : 0;
    _fadeElapsed = 0;
}

AnimationState::Step AnimationState::advance(double dt) {
    Step step;
    if (!_playing) return step;
    dt *= sanitizeScale(timeScale);

    if (_duration <= 0) {
        // A still pose: every play asked for ends at once; a forever pose
        // just holds.
        if (_playTimes == 0) return step;
        // The final play is reported by completed and not as a loop: 3 plays with none done give 2
        // loops.
        step.loops = _playTimes - 1 - _currentPlayTimes;
        step.completed = true;
    } else {
        _time += dt;
        if (_time + kEndTolerance < _duration) return step;
        // With a duration of 2 and a clock of 5, two plays have ended and 1 second carries over.
        // The cap keeps the cast in range when the duration is tiny.
        const double crossed = std::min(std::floor((_time + kEndTolerance) / _duration), 1e15);
        const long long ended = std::max(static_cast<long long>(crossed), 1LL);
        if (_playTimes > 0 && _currentPlayTimes + ended >= _playTimes) {
            step.loops = _playTimes - 1 - _currentPlayTimes;
            step.completed = true;
        } else {
            step.loops = ended;
            _currentPlayTimes += ended;
            // The tolerance can end a play slightly early, so the remainder is held at 0 or above.
            _time = ended > 1000 ? std::fmod(_time, _duration) : std::max(_time - ended * _duration, 0.0);
            return step;
        }
    }
    _currentPlayTimes = _playTimes;
    _time = _duration;
    _playing = false;
    _completed = true;
    return step;
}

} // namespace engine::skeletal

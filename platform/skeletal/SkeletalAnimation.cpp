/*
 * Runs the plays of one armature: a current state plus a list of older states that are fading out.
 * play and fadeIn both end in start, which retires the current state and puts a new one in its
 * place. advanceTime moves the fades and then the current state, and appends the ends of plays to
 * the caller's list instead of calling listeners itself.
 */
#include "platform/skeletal/SkeletalAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/skeletal/SkeletalEventObject.h"

namespace engine::skeletal {

namespace {
constexpr long long kMaxLoopEventsPerStep = 1000;
}  // namespace

Animation::Animation(const SkeletonData::Armature* data)
    : _data(data), _frameRate(data && data->frameRate > 0 ? data->frameRate : SkeletonData::DEFAULT_FRAME_RATE) {}

AnimationState* Animation::play(const std::string& name, int playTimes) {
    if (_disposed) return nullptr;
    if (name.empty()) {
        // Resuming keeps the play's own count, so playTimes is ignored here. A completed or fading
        // play is not resumed, and the first animation starts instead.
        if (_current && !_current->isCompleted() && !_current->isFadingOut()) {
            _current->play();
            return _current.get();
        }
        if (!_data || _data->animations.empty()) return nullptr;
        return start(_data->animations.front().name, 0, playTimes);
    }
    return start(name, 0, playTimes);
}

AnimationState* Animation::fadeIn(const std::string& name, float fadeInTime, int playTimes, int, const std::string&) {
    if (_disposed) return nullptr;
    return start(name, fadeInTime, playTimes);
}

AnimationState* Animation::start(const std::string& name, float fadeTime, int playTimes) {
    const SkeletonData::Animation* anim = _data ? _data->findAnimation(name) : nullptr;
    if (!anim) return nullptr;
    // play() passes 0 and fadeIn() defaults to -1, so both switch at once; NaN and infinity are
    // treated the same way.
    if (!std::isfinite(fadeTime) || fadeTime < 0) fadeTime = 0;
    const int times = playTimes < 0 ? anim->playTimes : playTimes;

    // A switch without a fade also ends older fades. With a fade they run on, so several states
    // can be fading out together.
    if (fadeTime <= 0) {
        for (auto& s : _fadingOut) s->stop();
        _fadingOut.clear();
    }
    if (_current) {
        if (fadeTime > 0) {
            _current->startFadeOut(fadeTime);
            _fadingOut.push_back(_current);
        } else {
            _current->stop();
        }
    }
    // Frames become seconds here: 48 frames at 24 per second last 2 s.
    _current = RefPtr<AnimationState>(new AnimationState(anim->name, anim->duration / _frameRate, times, fadeTime));
    _current->release();  // the RefPtr holds the only reference
    _lastName = anim->name;
    return _current.get();
}

void Animation::stop(const std::string& name) {
    // The stopped state stays in _current, so an empty play() can resume it and its pose can still
    // be read.
    if (_current && (name.empty() || _current->getName() == name)) _current->stop();
}

void Animation::dispose() {
    stop();
    for (auto& s : _fadingOut) s->stop();
    _fadingOut.clear();
    _disposed = true;
}

bool Animation::isPlaying() const { return _current && _current->isPlaying(); }

bool Animation::isCompleted() const { return _current && _current->isCompleted(); }

bool Animation::hasAnimation(const std::string& name) const { return _data && _data->findAnimation(name); }

std::vector<std::string> Animation::getAnimationNames() const {
    std::vector<std::string> names;
    if (_data)
        for (const auto& a : _data->animations) names.push_back(a.name);
    return names;
}

AnimationState* Animation::getState(const std::string& name) const {
    return _current && _current->getName() == name ? _current.get() : nullptr;
}

void Animation::advanceTime(float dt, std::vector<Event>& events) {
    if (_disposed || !std::isfinite(dt) || dt <= 0) return;
    // A dt of 0.1 at time scale 2 moves everything by 0.2 s, fades included.
    const double scaled = static_cast<double>(dt) * (std::isfinite(timeScale) && timeScale > 0 ? timeScale : 0.0f);

    for (auto& s : _fadingOut) s->advanceFade(scaled);
    _fadingOut.erase(std::remove_if(_fadingOut.begin(), _fadingOut.end(),
                                    [](const RefPtr<AnimationState>& s) { return s->fadeOutDone(); }),
                     _fadingOut.end());

    if (!_current) return;
    RefPtr<AnimationState> state = _current;
    state->advanceFade(scaled);
    const AnimationState::Step step = state->advance(scaled);
    // A long step over a very short clip can wrap many times: 5000 loops add only 1000 events.
    const long long loops = std::min(std::max(step.loops, 0LL), kMaxLoopEventsPerStep);
    for (long long i = 0; i < loops; ++i) events.push_back({EventObject::LOOP_COMPLETE, state});
    // Completion comes after the loop ends of the same step. Each event holds a reference, so its
    // state outlives a listener that starts another play.
    if (step.completed) events.push_back({EventObject::COMPLETE, state});
}

} // namespace engine::skeletal

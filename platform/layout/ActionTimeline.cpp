/*
 * Plays keyframe clips on a tree of nodes. A start sets the range and the first frame, step()
 * moves the frame on by time and speed, and applyFrame() picks the clip, turns the frame into the
 * clip's own count and lets applyClip() set the node properties from sampled keys. reachEnd()
 * shows the last frame, wraps or finishes the playback, and then runs the callbacks. _serial
 * changes with each new start or jump, which is how reachEnd() notices that a callback has taken
 * over.
 */
#include "platform/layout/ActionTimeline.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/scene/Node.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Stands in for a null _clips, so the loops over clips need no separate case.
const ActionTimeline::Clips kNoClips;

// A path segment names a child; when no child has the name, the first
// descendant that has it (so a clip still binds when the document's root sits
// under a panel or a scroll view's inner container).
Node* resolve(Node* target, const std::vector<std::string>& path) {
    Node* n = target;
    for (const std::string& name : path) {
        Node* next = n->getChildByName(name);
        if (!next) next = n->seekByName(name);
        if (!next) return nullptr;
        n = next;
    }
    return n;
}

// Needs at least one key, sorted by frame; applyClip() skips tracks without keys. Outside the keys
// the first or last value holds. With linear keys of 10 at frame 0 and 30 at frame 20, frame 5
// gives t = 0.25 and the value 15.
float sample(const std::vector<ActionTimeline::Key>& keys, float frame, int component) {
    if (frame <= keys.front().frame) return keys.front().value[component];
    if (frame >= keys.back().frame) return keys.back().value[component];
    // Finds the first key after the frame. The two returns above mean there is a key on either
    // side, so it - 1 is valid.
    auto it = std::upper_bound(keys.begin(), keys.end(), frame,
                               [](float f, const ActionTimeline::Key& k) { return f < k.frame; });
    const ActionTimeline::Key& b = *it;
    const ActionTimeline::Key& a = *(it - 1);
    const float span = b.frame - a.frame;
    const float t = span > 0 ? (frame - a.frame) / span : 1.0f;
    const float e = ActionTimeline::ease(b.ease, t);
    return a.value[component] + (b.value[component] - a.value[component]) * e;
}

// Steps, not blends: the latest key at or before the frame.
bool sampleFlag(const std::vector<ActionTimeline::Key>& keys, float frame) {
    // Before the first key, the first key's value already holds.
    const ActionTimeline::Key* k = &keys.front();
    for (const auto& key : keys) {
        if (key.frame > frame) break;
        k = &key;
    }
    return k->value[0] != 0;
}

}  // namespace

ActionTimeline* ActionTimeline::create() { return create(nullptr); }

ActionTimeline* ActionTimeline::create(std::shared_ptr<const Clips> clips) {
    auto* t = new (std::nothrow) ActionTimeline();
    if (!t) return nullptr;
    t->_clips = std::move(clips);
    t->autorelease();
    return t;
}

float ActionTimeline::ease(Ease e, float t) {
    // The input is held to 0..1 but the result is not: BACK_IN at 0.5 gives about -0.088. Sampled
    // values can therefore pass beyond both of their keys.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float s = 1.70158f;
    switch (e) {
        case Ease::LINEAR: return t;
        case Ease::SINE_IN: return 1 - std::cos(t * kPi / 2);
        case Ease::SINE_OUT: return std::sin(t * kPi / 2);
        case Ease::SINE_IN_OUT: return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::QUAD_IN: return t * t;
        case Ease::QUAD_OUT: return t * (2 - t);
        case Ease::QUAD_IN_OUT: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::BACK_IN: return t * t * ((s + 1) * t - s);
        case Ease::BACK_OUT: {
            const float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::BACK_IN_OUT: {
            constexpr float s2 = s * 1.525f;
            // Time is doubled so that each half has its own curve. They meet in the middle: at t =
            // 0.5, u is 1, becomes -1, and the second formula gives 0.5.
            float u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
            u -= 2;
            return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
        }
    }
    return t;
}

const ActionTimeline::Clip* ActionTimeline::findClip(const std::string& name) const {
    if (!_clips) return nullptr;
    // With duplicate names the first clip wins. The pointer is into the shared clip data, which
    // this timeline keeps alive.
    for (const Clip& c : *_clips)
        if (c.info.name == name) return &c;
    return nullptr;
}

bool ActionTimeline::IsAnimationInfoExists(const std::string& name) const { return findClip(name) != nullptr; }

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) const {
    const Clip* c = findClip(name);
    return c ? c->info : AnimationInfo{};
}

std::vector<std::string> ActionTimeline::getAnimationNames() const {
    std::vector<std::string> names;
    for (const Clip& c : _clips ? *_clips : kNoClips) names.push_back(c.info.name);
    return names;
}

int ActionTimeline::getDuration() const {
    int d = 0;
    // Takes the largest end of any clip; without clips it is 0, and the frame jumps below then
    // clamp to frame 0.
    for (const Clip& c : _clips ? *_clips : kNoClips) d = std::max(d, c.info.endIndex);
    return d;
}

int ActionTimeline::getCurrentFrame() const { return static_cast<int>(std::floor(_frame)); }

void ActionTimeline::setTimeSpeed(float speed) {
    // Time never runs backwards here; a negative or NaN speed stands still.
    _speed = speed > 0 ? speed : 0;
}

void ActionTimeline::setAnimationEndCallFunc(const std::string& name, std::function<void()> fn) {
    if (fn)
        _endFns[name] = std::move(fn);
    else
        _endFns.erase(name);
}

// Shared by play() and gotoFrameAndPlay(). With a target the first frame shows at once; without
// one, startWithTarget() shows it. Clearing _done lets a finished timeline run again.
void ActionTimeline::startPlayback(int start, int end, bool loop, const std::string& clip) {
    ++_serial;
    _clipName = clip;
    _startFrame = start;
    _endFrame = std::max(start, end);
    _frame = static_cast<float>(start);
    _loop = loop;
    _playing = true;
    _fresh = true;
    _done = false;
    if (_target) applyFrame(_frame);
}

void ActionTimeline::play(const std::string& name, bool loop) {
    const Clip* c = findClip(name);
    if (!c) return;
    startPlayback(c->info.startIndex, c->info.endIndex, loop, c->info.name);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, getDuration(), loop); }

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    const int duration = getDuration();
    const int start = std::clamp(startIndex, 0, duration);
    // The end is clamped from start upwards, so a reversed range becomes a single frame: 30 to 10
    // on a line of 100 plays 30 to 30. The empty name makes applyFrame() choose the clip by frame.
    startPlayback(start, std::clamp(endIndex, start, duration), loop, "");
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    ++_serial;
    // Without a name the frame counts on the whole line, and no clip's end callback follows. The
    // range of the last playback is kept, so resume() can go on to its end if that playback was
    // not done.
    _clipName.clear();
    _frame = static_cast<float>(std::clamp(frame, 0, getDuration()));
    _playing = false;
    _fresh = false;
    if (_target) applyFrame(_frame);
}

void ActionTimeline::pause() { _playing = false; }

void ActionTimeline::resume() {
    // Refuses when the playback is done or no frames are left to run, so resuming cannot bring the
    // end callbacks a second time.
    if (!_done && _endFrame > _startFrame && _frame < static_cast<float>(_endFrame)) _playing = true;
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (_playing) {
        // The step after this shows the frame again without counting its time, so time that passed
        // before the start does not skip frames.
        _fresh = true;
        applyFrame(_frame);
    }
}

void ActionTimeline::stop() {
    // Taken off its node: whatever was playing is over without its end.
    _playing = false;
    Action::stop();
}

const ActionTimeline::Clip* ActionTimeline::clipAt(float frame) const {
    if (!_clips) return nullptr;
    const Clip* found = nullptr;
    for (const Clip& c : *_clips) {
        // Relies on clips sorted by start. With starts at 0 and 40, frame 39.5 belongs to the
        // first clip and 40 to the second; a frame before the first start has no clip.
        if (static_cast<float>(c.info.startIndex) > frame) break;
        found = &c;
    }
    return found;
}

void ActionTimeline::applyClip(const Clip& clip, float localFrame) const {
    for (const Track& track : clip.tracks) {
        if (track.keys.empty()) continue;
        // Paths are looked up anew for each frame, so nodes may be added or removed while a clip
        // plays.
        Node* n = resolve(_target, track.path);
        if (!n) continue;
        switch (track.property) {
            case Property::POSITION:
                n->setPosition(Vec2(sample(track.keys, localFrame, 0), sample(track.keys, localFrame, 1)));
                break;
            case Property::SCALE_X: n->setScaleX(sample(track.keys, localFrame, 0)); break;
            case Property::SCALE_Y: n->setScaleY(sample(track.keys, localFrame, 0)); break;
            case Property::ROTATION: n->setRotation(sample(track.keys, localFrame, 0)); break;
            case Property::OPACITY: {
                // Eases that overshoot can leave the byte range, and the cast below needs a value
                // inside it.
                const float o = std::clamp(sample(track.keys, localFrame, 0), 0.0f, 255.0f);
                n->setOpacity(static_cast<unsigned char>(std::lround(o)));
                break;
            }
            case Property::VISIBLE: n->setVisible(sampleFlag(track.keys, localFrame)); break;
        }
    }
}

void ActionTimeline::applyFrame(float frame) const {
    if (!_target) return;
    const Clip* clip = nullptr;
    // The name goes first because a clip's last frame may also be the next clip's first, where
    // clipAt() would pick the wrong one. For a clip starting at 40, frame 55 becomes local frame
    // 15.
    if (!_clipName.empty()) clip = findClip(_clipName);
    if (!clip) clip = clipAt(frame);
    if (clip) applyClip(*clip, frame - static_cast<float>(clip->info.startIndex));
}

void ActionTimeline::step(float dt) {
    if (!_playing || !_target) return;
    if (_fresh) {
        _fresh = false;
        applyFrame(_frame);
        // A range of one frame has no time to run, so it ends on the step that shows it.
        if (_endFrame <= _startFrame) reachEnd();
        return;
    }
    // Written this way round so that a NaN dt is turned away too; it would otherwise stay in
    // _frame.
    if (!(dt > 0)) return;
    // At speed 2, a step of 0.25 seconds moves 30 frames.
    _frame += dt * FRAMES_PER_SECOND * _speed;
    const float end = static_cast<float>(_endFrame);
    if (_frame < end) {
        applyFrame(_frame);
        return;
    }
    reachEnd();
}

void ActionTimeline::reachEnd() {
    const float end = static_cast<float>(_endFrame);
    // Shows the exact last frame even when the step jumped past it.
    applyFrame(end);
    if (_loop) {
        const float lap = end - static_cast<float>(_startFrame);
        // Carries the overshoot into the next lap: range 0 to 30 with _frame at 75 leaves 45, and
        // fmod by 30 gives frame 15. The callbacks run once for such a step, however many laps it
        // spans. A lap of 0 is kept from fmod, which would give NaN.
        _frame = lap > 0 ? static_cast<float>(_startFrame) + std::fmod(_frame - end, lap) : static_cast<float>(_startFrame);
    } else {
        _frame = end;
        _playing = false;
        _done = true;
    }
    // Callbacks may drop the last references to the node or to this
    // timeline, play another clip or stop this one.
    RefGuard keepSelf(this);
    Node* target = _target;
    RefGuard keepTarget(target);
    const unsigned serial = _serial;
    // False once a callback has started or jumped the playback or changed the target; the
    // last-frame callback is then skipped, as it would belong to a playback already replaced.
    auto still = [&] { return _serial == serial && _target == target; };
    if (!_clipName.empty()) {
        auto it = _endFns.find(_clipName);
        if (it != _endFns.end()) {
            // Called through a copy, because the callback may replace or remove its own entry and
            // so destroy the function while it runs.
            auto fn = it->second;
            fn();
        }
    }
    if (!still() || !_lastFrameFn) return;
    auto fn = _lastFrameFn;
    fn();
}

} // namespace engine

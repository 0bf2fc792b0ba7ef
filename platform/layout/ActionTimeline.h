#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/actions/Action.h"

namespace engine {

class Node;

// The keyframe animation of a layout document, run as an action on a node.
// It holds named clips laid end to end on one frame line (60 frames a
// second); each clip animates nodes found by name path below the target
// ("" is the target itself, "Bg/Title" a node named Title below one named
// Bg), so a clip of one file can run on a node built from another. Paths
// that find no node are skipped.
//
// Playback: play() starts a clip (stopping whatever was playing: its end
// callback never comes), the first frame step shows the clip's first frame
// and time runs from the next one. A clip played once ends at its last
// frame: the clip's end callback runs, then the last-frame callback, and the
// action is done (the action manager lets go of it; running it again
// restarts where play() put it). A looping clip calls both callbacks at the
// end of every lap and never ends by itself. The target node and the
// timeline stay alive through the callbacks, which may play another clip,
// stop this one or remove the node.
class ActionTimeline : public Action {
public:
    struct AnimationInfo {
        std::string name;
        int startIndex = 0;
        int endIndex = 0;
    };

    enum class Property { POSITION, SCALE_X, SCALE_Y, ROTATION, OPACITY, VISIBLE };
    enum class Ease { LINEAR, SINE_IN, SINE_OUT, SINE_IN_OUT, QUAD_IN, QUAD_OUT, QUAD_IN_OUT, BACK_IN, BACK_OUT, BACK_IN_OUT };

    // The ease of a key shapes the motion arriving at it from the key before.
    struct Key {
        float frame = 0;
        float value[2] = {0, 0};
        Ease ease = Ease::LINEAR;
    };
    struct Track {
        std::vector<std::string> path;  // node names from the target down
        Property property = Property::POSITION;
        std::vector<Key> keys;          // sorted by frame, frames local to the clip
    };
    struct Clip {
        AnimationInfo info;
        std::vector<Track> tracks;
    };
    using Clips = std::vector<Clip>;

    static constexpr float FRAMES_PER_SECOND = 60.0f;

    // An empty timeline (no clips).
    static ActionTimeline* create();
    // A timeline over shared clip data (clips end to end, sorted by start).
    static ActionTimeline* create(std::shared_ptr<const Clips> clips);

    bool IsAnimationInfoExists(const std::string& name) const;
    // The clip of that name, or an empty info (name "", 0, 0).
    AnimationInfo getAnimationInfo(const std::string& name) const;
    std::vector<std::string> getAnimationNames() const;

    // Plays the clip from its first frame; an unknown name changes nothing.
    void play(const std::string& name, bool loop);
    // Plays the whole frame line (every clip in turn) from a frame.
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    // Shows one frame and stops there.
    void gotoFrameAndPause(int frame);
    void pause();
    void resume();
    bool isPlaying() const { return _playing; }
    bool isLooping() const { return _loop; }

    void setTimeSpeed(float speed);
    float getTimeSpeed() const { return _speed; }
    int getCurrentFrame() const;
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    // Frames of the whole line.
    int getDuration() const;
    // Name of the clip being played, "" when none is (or the whole line is).
    const std::string& getPlayingClip() const { return _clipName; }

    // Per clip: runs when that clip reaches its last frame while played by
    // name. Setting another function replaces it; an empty one removes it.
    void setAnimationEndCallFunc(const std::string& name, std::function<void()> fn);
    // Runs whenever a playback reaches its last frame, after the clip's own.
    void setLastFrameCallFunc(std::function<void()> fn) { _lastFrameFn = std::move(fn); }
    void clearLastFrameCallFunc() { _lastFrameFn = nullptr; }

    // --- Action
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    // Eased progress for t in [0, 1].
    static float ease(Ease e, float t);

private:
    ActionTimeline() = default;
    void startPlayback(int start, int end, bool loop, const std::string& clip);
    void applyFrame(float frame) const;
    void applyClip(const Clip& clip, float localFrame) const;
    const Clip* clipAt(float frame) const;
    const Clip* findClip(const std::string& name) const;
    void reachEnd();

    std::shared_ptr<const Clips> _clips;
    std::map<std::string, std::function<void()>> _endFns;
    std::function<void()> _lastFrameFn;
    std::string _clipName;
    float _frame = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    float _speed = 1;
    bool _playing = false;
    bool _loop = false;
    bool _fresh = false;  // the next step shows the current frame without advancing
    bool _done = false;
    unsigned _serial = 0;  // counts playbacks, to notice a restart inside a callback
};

using AnimationInfo = ActionTimeline::AnimationInfo;

} // namespace engine

#pragma once

#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/skeletal/SkeletalAnimationState.h"
#include "platform/skeletal/SkeletonData.h"

namespace engine::skeletal {

// The animation controller of one armature. One animation plays at a time:
// starting another ends the current one without its completion (with a fade,
// the old one only fades out). An animation of D frames at the armature's
// frame rate F lasts D / F seconds per play, at time scale 1.
class Animation {
public:
    // Speed of every play of this armature; negative or non-finite values
    // count as 0.
    float timeScale = 1.0f;

    explicit Animation(const SkeletonData::Armature* data);
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Play times: 1 once, n > 0 that many, 0 forever, -1 (or any other
    // negative) the animation's own count, whose 0 means forever. The same
    // name again restarts it. An empty name resumes a stopped play, or else
    // starts the first animation. Unknown names return nullptr and leave the
    // current play alone.
    AnimationState* play(const std::string& name = "", int playTimes = -1);
    // As play(), the previous animation fading out over `fadeInTime` seconds
    // while this one fades in (negative: no fade). There is one layer: layer
    // and group are accepted and every other animation fades out.
    AnimationState* fadeIn(const std::string& name, float fadeInTime = -1, int playTimes = -1, int layer = 0,
                           const std::string& group = "");
    // Stops the named play (empty: the current one) where it is, without
    // completion.
    void stop(const std::string& name = "");
    // Stops everything and ignores later calls; used when the display is disposed.
    void dispose();

    bool isPlaying() const;
    bool isCompleted() const;
    bool hasAnimation(const std::string& name) const;
    std::vector<std::string> getAnimationNames() const;
    // Name of the animation started last, kept after it stops or completes.
    const std::string& getLastAnimationName() const { return _lastName; }
    AnimationState* getLastAnimationState() const { return _current.get(); }
    // Frames per second of the clips' timelines.
    float getFrameRate() const { return _frameRate; }
    // The current play when it has that name, else nullptr.
    AnimationState* getState(const std::string& name) const;

    struct Event {
        const char* type;
        RefPtr<AnimationState> state;
    };
    // Advances the current play and the fades by `dt` seconds; appends the
    // ends of plays, in order. At most 1000 loop ends are reported per step.
    void advanceTime(float dt, std::vector<Event>& events);

private:
    AnimationState* start(const std::string& name, float fadeTime, int playTimes);

    const SkeletonData::Armature* _data;
    float _frameRate;
    RefPtr<AnimationState> _current;
    std::vector<RefPtr<AnimationState>> _fadingOut;
    std::string _lastName;
    bool _disposed = false;
};

} // namespace engine::skeletal

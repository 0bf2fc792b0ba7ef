#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

enum class AudioOp { Preload, Play, Pause, Resume, Stop, SetVolume, Shutdown };

// One call the null backend received. `path` is the call's path or, for an
// id, the path that id plays; `loop` and `volume` are those the call carried
// (false and 0 when it carried none).
struct AudioCall {
    AudioOp op = AudioOp::Play;
    std::string path;
    int id = -1;
    bool loop = false;
    float volume = 0;

    bool operator==(const AudioCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, AudioOp op);
std::ostream& operator<<(std::ostream& out, const AudioCall& call);

// The silent backend: the default, and what tests read back. It records
// every call, keeps each id's state, and lets a non-looping sound end after
// a set duration of playing time (by default sounds never end).
class NullAudioBackend : public AudioBackend {
public:
    using OpenPredicate = std::function<bool(const std::string& path)>;

    // Which paths open; by default every non-empty one. An empty predicate
    // returns to the default.
    void setCanOpen(OpenPredicate canOpen) { _canOpen = std::move(canOpen); }
    // Seconds of playing (paused time does not count) after which a
    // non-looping sound ends; 0 or less: never. Applies to sounds already
    // playing too.
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }

    const std::vector<AudioCall>& getCalls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    // ERROR for an id that was never played, was stopped or has ended.
    AudioState getState(int id) const;
    float getVolume(int id) const;
    std::size_t getActiveCount() const { return _sounds.size(); }

    bool preload(const std::string& path) override;
    bool play(int id, const std::string& path, bool loop, float volume) override;
    void pause(int id) override;
    void resume(int id) override;
    void stop(int id) override;
    void setVolume(int id, float volume) override;
    std::vector<int> update(float dt) override;
    void shutdown() override;

private:
    struct Sound {
        std::string path;
        bool loop = false;
        float volume = 1;
        AudioState state = AudioState::PLAYING;
        double played = 0;
    };

    bool canOpen(const std::string& path) const;
    std::string pathOf(int id) const;

    OpenPredicate _canOpen;
    float _duration = 0;
    std::vector<AudioCall> _calls;
    std::map<int, Sound> _sounds;
};

} // namespace engine

#pragma once

#include <string>
#include <vector>

namespace engine {

enum class AudioState { ERROR = -1, INITIALIZING, PLAYING, PAUSED };

// What actually plays the sounds behind AudioEngine. The ids are the audio
// engine's: it gives every play a fresh one and only passes ids it handed
// out, each in a fitting state (pause only a playing id, resume only a
// paused one, nothing after stop). A backend maps them to whatever it plays
// on, mixer channels for example. Main thread only.
class AudioBackend {
public:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    virtual ~AudioBackend();

    // Loads a file ahead of its first play; false when it cannot be opened.
    virtual bool preload(const std::string& path) = 0;
    // Starts `path` under `id`; false when it cannot be opened or played.
    virtual bool play(int id, const std::string& path, bool loop, float volume) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void stop(int id) = 0;
    // Volume from 0 to 1.
    virtual void setVolume(int id, float volume) = 0;
    // Once per frame step with its time: the ids of the sounds that played to
    // their end since the last call. A mixer that reports ends on its own
    // thread queues them and hands them over here.
    virtual std::vector<int> update(float dt) = 0;
    // Every id has been stopped: release the device and any cached data.
    // Playing again later must still work.
    virtual void shutdown() = 0;
};

} // namespace engine

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Sound through SDL_mixer. A looping sound plays as the mixer's one music
// stream while that is free (the game's background music), everything else
// as a chunk on a mixer channel of its own; the channel count grows when all
// are taken. Ends are noticed by polling the channels in update(), on the
// main thread, so no mixer callback ever touches our state.
class SdlMixerAudioBackend : public AudioBackend {
public:
    using PathResolver = std::function<std::string(const std::string& assetName)>;

    // Opens the audio device; null when it cannot be opened (no sound card,
    // no audio driver). The desktop runner then keeps the null backend.
    static std::unique_ptr<SdlMixerAudioBackend> open();
    ~SdlMixerAudioBackend() override;

    // Asset names to files; by default through the asset reader.
    void setPathResolver(PathResolver resolver) { _resolve = std::move(resolver); }

    bool preload(const std::string& path) override;
    bool play(int id, const std::string& path, bool loop, float volume) override;
    void pause(int id) override;
    void resume(int id) override;
    void stop(int id) override;
    void setVolume(int id, float volume) override;
    std::vector<int> update(float dt) override;
    // Halts everything, frees the loaded sounds and closes the device; the
    // next play opens it again.
    void shutdown() override;

    bool isDeviceOpen() const { return _open; }
    // Whether `id` plays as the music stream (for tests).
    bool isMusic(int id) const;
    std::size_t getActiveCount() const { return _sounds.size(); }

private:
    SdlMixerAudioBackend() = default;
    bool openDevice();
    std::string resolve(const std::string& path) const;
    Mix_Chunk* chunk(const std::string& path);
    Mix_Music* music(const std::string& path);
    int freeChannel();

    struct Sound {
        std::string path;
        bool loop = false;
        bool music = false;
        int channel = -1;
    };

    bool _open = false;
    PathResolver _resolve;
    std::map<int, Sound> _sounds;
    // Null values remember files that failed to load.
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::unordered_map<std::string, Mix_Music*> _musics;
    std::vector<int> _channelOwner;  // our id per mixer channel, -1 when free
    int _musicId = -1;
};

} // namespace engine

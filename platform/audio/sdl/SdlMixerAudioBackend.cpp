/*
 * Plays sounds through SDL_mixer, opening the device on demand, also after a shutdown. play puts a
 * looping sound on the music stream if that is free, and otherwise a chunk on a free channel.
 * _sounds remembers which, and the calls by id use it to pick the music or channel function.
 * _musicId and _channelOwner mark what is taken, so they must change together with _sounds. Loaded
 * files stay cached by path until shutdown.
 */
#include "platform/audio/sdl/SdlMixerAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/io/AssetReader.h"

namespace engine {

namespace {

// freeChannel doubles from the first number up to the second: 16, 32, 64, 128, 256.
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// Scales 0 to 1 onto the mixer's integer range, so 0.5 gives 64 of 128. NaN and both infinities
// count as full volume, since NaN would pass through clamp and has no integer value.
int mixVolume(float v) {
    if (!std::isfinite(v)) v = 1;
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<SdlMixerAudioBackend> b(new SdlMixerAudioBackend());
    if (!b->openDevice()) return nullptr;
    return b;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() { shutdown(); }

bool SdlMixerAudioBackend::openDevice() {
    if (_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // SDL counts subsystem starts, so a failed open has to give its own back.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // The mixer marks a paused channel with the tick count of the pause, so a
    // pause in SDL's first millisecond would be no pause at all.
    while (SDL_GetTicks64() == 0) SDL_Delay(1);
    // Sized by the count the mixer reports, so that an index here is always a real channel number.
    _channelOwner.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)), -1);
    _open = true;
    return true;
}

void SdlMixerAudioBackend::shutdown() {
    // Lets the destructor run after an explicit shutdown without closing the device twice.
    if (!_open) return;
    Mix_HaltMusic();
    // Playback is halted before the loaded sounds are freed, and the device is closed last because
    // they were loaded for it.
    Mix_HaltChannel(-1);
    for (auto& [path, c] : _chunks)
        if (c) Mix_FreeChunk(c);
    for (auto& [path, m] : _musics)
        if (m) Mix_FreeMusic(m);
    _chunks.clear();
    _musics.clear();
    _sounds.clear();
    _channelOwner.clear();
    _musicId = -1;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
}

std::string SdlMixerAudioBackend::resolve(const std::string& path) const {
    return _resolve ? _resolve(path) : AssetReader::fullPath(path);
}

// A path keeps its first result, even a failed one, until shutdown clears the cache. A new path
// resolver therefore affects only paths not loaded yet.
Mix_Chunk* SdlMixerAudioBackend::chunk(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(resolve(path).c_str());
    _chunks.emplace(path, c);
    return c;
}

Mix_Music* SdlMixerAudioBackend::music(const std::string& path) {
    auto it = _musics.find(path);
    if (it != _musics.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(resolve(path).c_str());
    _musics.emplace(path, m);
    return m;
}

// Returns the lowest free channel. When all 16 are taken it asks for 32 and returns 16, the first
// new one. The result is -1 at the upper limit or when the mixer adds none.
int SdlMixerAudioBackend::freeChannel() {
    for (std::size_t i = 0; i < _channelOwner.size(); ++i)
        if (_channelOwner[i] < 0) return static_cast<int>(i);
    const int have = static_cast<int>(_channelOwner.size());
    if (have >= kMaxChannels) return -1;
    const int now = Mix_AllocateChannels(std::min(std::max(have * 2, kInitialChannels), kMaxChannels));
    if (now <= have) return -1;
    _channelOwner.resize(static_cast<std::size_t>(now), -1);
    return have;
}

bool SdlMixerAudioBackend::preload(const std::string& path) {
    if (path.empty() || !openDevice()) return false;
    // Loads a chunk only; a looping sound that gets the music stream is loaded separately by
    // music().
    return chunk(path) != nullptr;
}

bool SdlMixerAudioBackend::play(int id, const std::string& path, bool loop, float volume) {
    if (path.empty() || !openDevice() || _sounds.count(id)) return false;
    Sound s;
    s.path = path;
    s.loop = loop;
    // If the music cannot be loaded or started, control falls through and the sound loops as a
    // chunk instead.
    if (loop && _musicId < 0) {
        if (Mix_Music* m = music(path)) {
            Mix_VolumeMusic(mixVolume(volume));
            if (Mix_PlayMusic(m, -1) == 0) {
                s.music = true;
                _musicId = id;
                _sounds.emplace(id, s);
                return true;
            }
        }
    }
    Mix_Chunk* c = chunk(path);
    if (!c) return false;
    const int ch = freeChannel();
    if (ch < 0) return false;
    // Set before the start, so the sound does not begin at the volume the channel's last user
    // left.
    Mix_Volume(ch, mixVolume(volume));
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) != ch) return false;
    s.channel = ch;
    // The channel is claimed only after playback has started, so a failed start leaves it free.
    _channelOwner[static_cast<std::size_t>(ch)] = id;
    _sounds.emplace(id, s);
    return true;
}

bool SdlMixerAudioBackend::isMusic(int id) const {
    auto it = _sounds.find(id);
    return it != _sounds.end() && it->second.music;
}

void SdlMixerAudioBackend::pause(int id) {
    auto it = _sounds.find(id);
    if (it == _sounds.end()) return;
    if (it->second.music)
        Mix_PauseMusic();
    else
        Mix_Pause(it->second.channel);
}

void SdlMixerAudioBackend::resume(int id) {
    auto it = _sounds.find(id);
    if (it == _sounds.end()) return;
    if (it->second.music)
        Mix_ResumeMusic();
    else
        Mix_Resume(it->second.channel);
}

void SdlMixerAudioBackend::stop(int id) {
    auto it = _sounds.find(id);
    if (it == _sounds.end()) return;
    if (it->second.music) {
        Mix_HaltMusic();
        _musicId = -1;
    } else {
        Mix_HaltChannel(it->second.channel);
        _channelOwner[static_cast<std::size_t>(it->second.channel)] = -1;
    }
    // Once erased, the id cannot be reported as ended by update.
    _sounds.erase(it);
}

void SdlMixerAudioBackend::setVolume(int id, float volume) {
    auto it = _sounds.find(id);
    if (it == _sounds.end()) return;
    if (it->second.music)
        Mix_VolumeMusic(mixVolume(volume));
    else
        Mix_Volume(it->second.channel, mixVolume(volume));
}

// The frame time is not needed, as the mixer itself knows what still plays. A finished sound holds
// its channel or the music stream until this poll releases it.
std::vector<int> SdlMixerAudioBackend::update(float) {
    std::vector<int> ended;
    for (auto it = _sounds.begin(); it != _sounds.end();) {
        const Sound& s = it->second;
        // A paused channel still counts as playing.
        const bool playing = s.music ? Mix_PlayingMusic() != 0 : Mix_Playing(s.channel) != 0;
        if (playing) {
            ++it;
            continue;
        }
        if (s.music)
            _musicId = -1;
        else
            _channelOwner[static_cast<std::size_t>(s.channel)] = -1;
        ended.push_back(it->first);
        it = _sounds.erase(it);
    }
    return ended;
}

} // namespace engine

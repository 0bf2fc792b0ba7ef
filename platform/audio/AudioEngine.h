#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace engine {

// Sound playback by id. Ids are handed out here, unique for the process;
// the installed backend (the silent NullAudioBackend by default) plays them.
// The frame loop drives it: a sound that plays to its end is noticed in a
// frame step, which then calls its finish callback. Main thread only.
class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    using AudioState = ::engine::AudioState;
    using FinishCallback = std::function<void(int id, const std::string& path)>;

    // The new sound's id, or INVALID_AUDIO_ID for an empty path or a file
    // the backend cannot open. The volume is clamped to [0, 1]; one that is
    // not a number plays at 1.
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);
    // Unknown, stopped and ended ids are ignored by all of these.
    static void pause(int id);
    static void resume(int id);
    // Stops the sound for good: its id gives ERROR from now on and its finish
    // callback is not called.
    static void stop(int id);
    // Pauses every playing sound; resumeAll resumes only those of them not
    // paused or resumed by id since, so a sound its owner paused stays paused.
    static void pauseAll();
    static void resumeAll();
    static void stopAll();
    static void preload(const std::string& path);
    // ERROR for an unknown, stopped or ended id.
    static AudioState getState(int id);
    static void setVolume(int id, float volume);
    // 0 for an unknown id.
    static float getVolume(int id);
    static bool isLoop(int id);
    // Called once when the sound plays to its end (never for a looping one).
    static void setFinishCallback(int id, FinishCallback callback);
    // Sounds playing or paused.
    static std::size_t getPlayingAudioCount();

    // Stops everything and shuts the backend down; the engine stays usable.
    static void end();

    // Installs the backend after end() on the one in place; null installs a
    // fresh NullAudioBackend.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* getBackend();
};

} // namespace engine

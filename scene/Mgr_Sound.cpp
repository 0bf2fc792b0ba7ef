/*
 * Plays music and effects by their index in two lists read from JSON when the singleton is made. A
 * start by index checks the saved switch first, then the index, and only then reaches the audio
 * engine; calls by path or audio id go straight to it. musicId and musicPath together describe the
 * one current track, which lets a repeated request leave it running and a paused track resume
 * where it stopped.
 */
#include "scene/Mgr_Sound.h"

#include <new>

#include "platform/audio/AudioEngine.h"
#include "storage/JsonTool.h"
#include "storage/StorageData.h"

using engine::AudioEngine;

namespace {

constexpr const char* kAudioFile = "data/audio.json";

// Element by element, so an entry that is not a text keeps the later
// entries at their indices (and plays nothing).
void readList(const rapidjson::Value& document, const char* name, std::vector<std::string>& list) {
    // Cleared before the checks, so a missing or non-array member leaves the list empty instead of
    // keeping old entries.
    list.clear();
    const rapidjson::Value* array = JsonTool::findMember(document, name);
    if (!array || !array->IsArray()) return;
    list.reserve(array->Size());
    for (const rapidjson::Value& entry : array->GetArray()) list.emplace_back(entry.IsString() ? entry.GetString() : "");
}

// The path at an index that comes from a caller; null outside the list.
const std::string* pathAt(const std::vector<std::string>& list, int index) {
    // The sign test comes before the cast, which would turn -1 into a huge number. With 44
    // entries, 43 gives the last path and 44 gives null. The pointer holds only until the list
    // changes.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

bool musicOn() {
    const StorageData* data = StorageData::getInstance();
    return data && data->isMusic();
}

bool soundOn() {
    const StorageData* data = StorageData::getInstance();
    return data && data->isSound();
}

} // namespace

Mgr_Sound* Mgr_Sound::_gInstance = nullptr;

Mgr_Sound* Mgr_Sound::getInstance() {
    if (!_gInstance) {
        auto* sound = new (std::nothrow) Mgr_Sound();
        // The pointer is set only after init, so no caller gets a manager whose lists have not
        // been read.
        if (sound && sound->init()) _gInstance = sound;
        else delete sound;
    }
    return _gInstance;
}

void Mgr_Sound::destroyInstance() {
    Mgr_Sound* sound = _gInstance;
    // Cleared before the release, since the release may delete the manager.
    _gInstance = nullptr;
    if (sound) sound->release();
}

Mgr_Sound::Mgr_Sound() { onClear(true); }

Mgr_Sound::~Mgr_Sound() { AudioEngine::end(); }

bool Mgr_Sound::init() {
    rapidjson::Document document;
    JsonTool::loadJson(kAudioFile, document);
    readList(document, "music", musicList);
    readList(document, "sound", soundList);
    return true;
}

void Mgr_Sound::onClear(bool) {
    musicId = AudioEngine::INVALID_AUDIO_ID;
    musicPath.clear();
    musicList.clear();
    soundList.clear();
}

void Mgr_Sound::playMusic(int index) {
    if (!musicOn()) return;
    const std::string* path = pathAt(musicList, index);
    if (!path) return;
    // The current track goes on as it is, playing or paused.
    if (musicId == AudioEngine::INVALID_AUDIO_ID || musicPath != *path) {
        // The old track is stopped before its id is overwritten, as the id is the only handle kept
        // on it.
        if (musicId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::stop(musicId);
        // If the start fails, musicId is the invalid id, so the next request tries again although
        // the path matches.
        musicId = AudioEngine::play2d(*path, true, kMusicVolume);
    }
    musicPath = *path;
}

void Mgr_Sound::playMusic(const std::string& path) { AudioEngine::play2d(path, true, kMusicVolume); }

bool Mgr_Sound::updateMusic(int index) {
    StorageData* data = StorageData::getInstance();
    if (!data) return false;
    const bool wasOn = data->isMusic();
    // Flipped before playMusic can run below, because that reads the switch and would start
    // nothing while it is off.
    data->setMusic(!wasOn);
    if (wasOn) {
        if (musicId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::pause(musicId);
    } else if (musicId != AudioEngine::INVALID_AUDIO_ID) {
        AudioEngine::resume(musicId);
    } else {
        playMusic(index);
    }
    return data->isMusic();
}

void Mgr_Sound::pausePlayingMusic() {
    if (musicOn() && musicId != AudioEngine::INVALID_AUDIO_ID) AudioEngine::pause(musicId);
}

void Mgr_Sound::resumePlayingMusic(int index) {
    if (!musicOn()) return;
    const std::string* path = pathAt(musicList, index);
    if (!path) return;
    // With track 1 paused, index 1 resumes it, while index 2 goes to playMusic, which stops track
    // 1 first.
    if (musicPath == *path) AudioEngine::resume(musicId);
    else playMusic(index);
}

int Mgr_Sound::playSound(int index, float volume) {
    if (!soundOn()) return AudioEngine::INVALID_AUDIO_ID;
    const std::string* path = pathAt(soundList, index);
    if (!path) return AudioEngine::INVALID_AUDIO_ID;
    return AudioEngine::play2d(*path, false, volume);
}

int Mgr_Sound::playSound(const std::string& path, bool loop, float volume) {
    return AudioEngine::play2d(path, loop, volume);
}

bool Mgr_Sound::updateSound() {
    StorageData* data = StorageData::getInstance();
    if (!data) return false;
    data->setSound(!data->isSound());
    return data->isSound();
}

void Mgr_Sound::stopMusic(int id) { AudioEngine::stop(id); }

void Mgr_Sound::pauseMusic(int id) { AudioEngine::pause(id); }

void Mgr_Sound::resumeMusic(int id) { AudioEngine::resume(id); }

bool Mgr_Sound::isMusicPlaying(int id) { return AudioEngine::getState(id) == engine::AudioState::PLAYING; }

void Mgr_Sound::stopSound(int id) { AudioEngine::stop(id); }

void Mgr_Sound::pauseSound(int) {}

void Mgr_Sound::resumeSound(int) {}

void Mgr_Sound::pauseAllSound() {}

void Mgr_Sound::resumeAllSound() {}

void Mgr_Sound::onPause() {
    if (musicOn()) AudioEngine::pauseAll();
}

void Mgr_Sound::onResume() {
    if (musicOn()) AudioEngine::resumeAll();
}

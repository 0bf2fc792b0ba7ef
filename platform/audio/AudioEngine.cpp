/*
 * Keeps a table of live sounds and passes changes on to the installed backend. play2d takes an id,
 * starts it on the backend, and only then records the sound and makes sure tick is scheduled. Once
 * per frame tick asks the backend which ids have ended, drops them and calls their callbacks. All
 * of it shares one State, and an id missing from its map counts as stopped or ended.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <new>
#include <vector>

#include "platform/scene/Director.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/scene/Scheduler.h"

namespace engine {

namespace {

const char* const kTickKey = "engine.AudioEngine.tick";

struct Sound {
    std::string path;
    bool loop = false;
    float volume = 1;
    AudioState state = AudioState::PLAYING;
    // Paused by pauseAll and not touched since: resumeAll brings it back.
    bool heldByAll = false;
    AudioEngine::FinishCallback onFinish;
};

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    std::map<int, Sound> sounds;
    int nextId = 0;
};

State& state() {
    // Never deleted: a sound may still be stopped during static destruction.
    static State* s = new (std::nothrow) State();
    return *s;
}

// NaN is caught first because every comparison with it is false, so clamp could not bring it into
// range. 1.7 becomes 1 and -0.2 becomes 0.
float cleanVolume(float v) {
    if (std::isnan(v)) return 1.0f;
    return std::clamp(v, 0.0f, 1.0f);
}

// Ids are never negative, so none equals INVALID_AUDIO_ID. After INT_MAX is handed out the search
// restarts at 0; if 0 is still playing, the next sound gets 1.
int takeId(State& s) {
    int id = s.nextId;
    // Wrapping after 2^31 plays skips the ids still in use.
    while (s.sounds.count(id)) id = id == INT_MAX ? 0 : id + 1;
    s.nextId = id == INT_MAX ? 0 : id + 1;
    return id;
}

void tick(float dt) {
    State& s = state();
    const std::vector<int> ended = s.backend->update(dt);
    for (int id : ended) {
        auto it = s.sounds.find(id);
        // A callback run earlier in this loop may have stopped this sound, and then its own
        // callback must not run.
        if (it == s.sounds.end()) continue;
        // Moved out and erased before the callback runs, so the id already gives ERROR inside it
        // and the callback outlives its table entry.
        Sound sound = std::move(it->second);
        s.sounds.erase(it);
        // The callback may play, stop or end anything: nothing is held here.
        if (sound.onFinish) sound.onFinish(id, sound.path);
    }
}

// The key keeps a second play from scheduling tick twice. end() removes it, so the next successful
// play2d puts it back.
void ensureTicking() {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler->isScheduled(kTickKey, nullptr))
        scheduler->schedule(tick, nullptr, 0, Scheduler::REPEAT_FOREVER, 0, false, kTickKey);
}

Sound* find(int id) {
    auto& sounds = state().sounds;
    auto it = sounds.find(id);
    return it == sounds.end() ? nullptr : &it->second;
}

} // namespace

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    if (path.empty()) return INVALID_AUDIO_ID;
    State& s = state();
    const int id = takeId(s);
    volume = cleanVolume(volume);
    if (!s.backend->play(id, path, loop, volume)) return INVALID_AUDIO_ID;
    // Recorded only once the backend has accepted the play, so a refused one leaves no entry,
    // though its id is used up.
    Sound sound;
    sound.path = path;
    sound.loop = loop;
    sound.volume = volume;
    s.sounds.emplace(id, std::move(sound));
    ensureTicking();
    return id;
}

void AudioEngine::pause(int id) {
    Sound* sound = find(id);
    if (!sound) return;
    // Paused on purpose from now on, also when pauseAll holds it already.
    sound->heldByAll = false;
    if (sound->state != AudioState::PLAYING) return;
    sound->state = AudioState::PAUSED;
    state().backend->pause(id);
}

void AudioEngine::resume(int id) {
    Sound* sound = find(id);
    if (!sound) return;
    sound->heldByAll = false;
    if (sound->state != AudioState::PAUSED) return;
    sound->state = AudioState::PLAYING;
    state().backend->resume(id);
}

void AudioEngine::stop(int id) {
    State& s = state();
    if (s.sounds.erase(id) == 0) return;
    s.backend->stop(id);
}

void AudioEngine::pauseAll() {
    State& s = state();
    for (auto& [id, sound] : s.sounds) {
        // Sounds paused by id are skipped and stay unmarked. With A playing and B paused by id,
        // pauseAll marks A alone and resumeAll restarts A alone.
        if (sound.state != AudioState::PLAYING) continue;
        sound.state = AudioState::PAUSED;
        sound.heldByAll = true;
        s.backend->pause(id);
    }
}

void AudioEngine::resumeAll() {
    State& s = state();
    for (auto& [id, sound] : s.sounds) {
        if (!sound.heldByAll || sound.state != AudioState::PAUSED) continue;
        sound.heldByAll = false;
        sound.state = AudioState::PLAYING;
        s.backend->resume(id);
    }
}

void AudioEngine::stopAll() {
    State& s = state();
    std::map<int, Sound> stopped;
    // The table is emptied before the backend is told, and no finish callback is called.
    stopped.swap(s.sounds);
    for (const auto& entry : stopped) s.backend->stop(entry.first);
}

void AudioEngine::preload(const std::string& path) {
    if (path.empty()) return;
    state().backend->preload(path);
}

AudioState AudioEngine::getState(int id) {
    const Sound* sound = find(id);
    return sound ? sound->state : AudioState::ERROR;
}

void AudioEngine::setVolume(int id, float volume) {
    Sound* sound = find(id);
    if (!sound) return;
    sound->volume = cleanVolume(volume);
    state().backend->setVolume(id, sound->volume);
}

float AudioEngine::getVolume(int id) {
    const Sound* sound = find(id);
    return sound ? sound->volume : 0.0f;
}

bool AudioEngine::isLoop(int id) {
    const Sound* sound = find(id);
    return sound && sound->loop;
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    if (Sound* sound = find(id)) sound->onFinish = std::move(callback);
}

std::size_t AudioEngine::getPlayingAudioCount() { return state().sounds.size(); }

// The stops come first because a backend expects every id to be stopped before shutdown.
void AudioEngine::end() {
    stopAll();
    state().backend->shutdown();
    Director::getInstance()->getScheduler()->unschedule(kTickKey, nullptr);
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Must run while the old backend is still installed, so that its sounds are stopped through
    // it.
    end();
    state().backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

AudioBackend* AudioEngine::getBackend() { return state().backend.get(); }

} // namespace engine

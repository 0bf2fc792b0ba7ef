/*
 * Simulates playback without making a sound. Each interface call except update is appended to a
 * log and then applied to a map of sounds by id. update adds the frame time to the playing ones,
 * then removes and reports those that reached the set duration. The stream operators print log
 * entries as text.
 */
#include "platform/audio/null/NullAudioBackend.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, AudioOp op) {
    switch (op) {
    case AudioOp::Preload: return out << "preload";
    case AudioOp::Play: return out << "play";
    case AudioOp::Pause: return out << "pause";
    case AudioOp::Resume: return out << "resume";
    case AudioOp::Stop: return out << "stop";
    case AudioOp::SetVolume: return out << "setVolume";
    case AudioOp::Shutdown: return out << "shutdown";
    }
    // Reached only by a value that is none of the enumerators, such as one made by a cast.
    return out << "?";
}

std::ostream& operator<<(std::ostream& out, const AudioCall& call) {
    return out << '{' << call.op << " \"" << call.path << "\" id=" << call.id << " loop=" << call.loop
               << " volume=" << call.volume << '}';
}

// An installed predicate decides alone, even for an empty path.
bool NullAudioBackend::canOpen(const std::string& path) const {
    return _canOpen ? _canOpen(path) : !path.empty();
}

std::string NullAudioBackend::pathOf(int id) const {
    auto it = _sounds.find(id);
    return it == _sounds.end() ? std::string() : it->second.path;
}

AudioState NullAudioBackend::getState(int id) const {
    auto it = _sounds.find(id);
    return it == _sounds.end() ? AudioState::ERROR : it->second.state;
}

float NullAudioBackend::getVolume(int id) const {
    auto it = _sounds.find(id);
    return it == _sounds.end() ? 0.0f : it->second.volume;
}

bool NullAudioBackend::preload(const std::string& path) {
    _calls.push_back({AudioOp::Preload, path});
    return canOpen(path);
}

bool NullAudioBackend::play(int id, const std::string& path, bool loop, float volume) {
    // Logged before the check, so refused plays appear in the log too.
    _calls.push_back({AudioOp::Play, path, id, loop, volume});
    if (!canOpen(path)) return false;
    Sound s;
    s.path = path;
    s.loop = loop;
    s.volume = volume;
    // Assigning replaces any entry under this id, so its played time restarts at 0.
    _sounds[id] = s;
    return true;
}

void NullAudioBackend::pause(int id) {
    // An unknown id is logged as well, with an empty path, but changes no state.
    _calls.push_back({AudioOp::Pause, pathOf(id), id});
    auto it = _sounds.find(id);
    if (it != _sounds.end() && it->second.state == AudioState::PLAYING) it->second.state = AudioState::PAUSED;
}

void NullAudioBackend::resume(int id) {
    _calls.push_back({AudioOp::Resume, pathOf(id), id});
    auto it = _sounds.find(id);
    if (it != _sounds.end() && it->second.state == AudioState::PAUSED) it->second.state = AudioState::PLAYING;
}

void NullAudioBackend::stop(int id) {
    // The path has to be looked up before the entry is erased.
    _calls.push_back({AudioOp::Stop, pathOf(id), id});
    _sounds.erase(id);
}

void NullAudioBackend::setVolume(int id, float volume) {
    _calls.push_back({AudioOp::SetVolume, pathOf(id), id, false, volume});
    auto it = _sounds.find(id);
    if (it != _sounds.end()) it->second.volume = volume;
}

std::vector<int> NullAudioBackend::update(float dt) {
    std::vector<int> ended;
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(dt > 0)) return ended;
    // A little slack: frame times summed in float fall just short.
    const double end = static_cast<double>(_duration) - 1e-6;
    for (auto it = _sounds.begin(); it != _sounds.end();) {
        Sound& s = it->second;
        if (s.state == AudioState::PLAYING) {
            s.played += dt;
            // With a duration of 0.5 and steps of 0.25, the second step reaches 0.5, passes the
            // limit of 0.499999 and ends the sound.
            if (!s.loop && _duration > 0 && s.played >= end) {
                ended.push_back(it->first);
                it = _sounds.erase(it);
                continue;
            }
        }
        ++it;
    }
    return ended;
}

// The sounds go but the log stays, so it can still be read after a shutdown.
void NullAudioBackend::shutdown() {
    _calls.push_back({AudioOp::Shutdown, ""});
    _sounds.clear();
}

} // namespace engine

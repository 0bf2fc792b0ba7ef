#pragma once

#include <string>
#include <vector>

#include "platform/base/Ref.h"

// Indices into the "music" list of "data/audio.json".
namespace Music {
inline constexpr int Main = 1;
inline constexpr int Xmas = 2;
} // namespace Music

// Indices into the "sound" list of "data/audio.json".
namespace Sound {
inline constexpr int Click = 0;
inline constexpr int AddGrid = 1;
inline constexpr int Missile = 2;
inline constexpr int ColorBall = 3;
inline constexpr int IceBreak = 4;
inline constexpr int CardFlip = 6;
// Handed only to pauseSound.
inline constexpr int Insect = 8;
inline constexpr int Box = 7;
inline constexpr int Collect = 11;
inline constexpr int Select = 12;
inline constexpr int Reward = 16;
inline constexpr int ChallengeWin = 18;
inline constexpr int Fail = 19;
inline constexpr int MissileHit = 20;
inline constexpr int Success = 21;
inline constexpr int Coin = 23;
inline constexpr int Ribbon = 24;
inline constexpr int RewardBox = 27;
inline constexpr int CardReset = 29;
inline constexpr int FlowerUnlock = 30;
// Plus the combo level 1 to 5.
inline constexpr int ComboBase = 33;
inline constexpr int Die = 40;
inline constexpr int TargetHit = 41;
inline constexpr int TargetFly = 42;
inline constexpr int Warning = 43;
// The list must hold at least this many effects for every index to play.
inline constexpr int Count = 44;
} // namespace Sound

// Music and effects by index. The player's music and sound switches are read
// from the save data at every call, so a switch flipped anywhere counts at
// once. Main thread only.
class Mgr_Sound : public engine::Ref {
public:
    static constexpr float kMusicVolume = 0.8f;
    static constexpr float kSoundVolume = 0.5f;

    static Mgr_Sound* getInstance();
    // Drops the player, ending the audio engine; the next use makes a fresh one.
    static void destroyInstance();

    // Ends the audio engine.
    ~Mgr_Sound() override;
    // Reads the two lists from "data/audio.json" (replacing what they held);
    // a missing or damaged file leaves them empty.
    virtual bool init();
    // Forgets the current track and both lists.
    virtual void onClear(bool construct);

    // Starts the track unless the music is off or it is the current one
    // (playing or paused). An index outside the list changes nothing.
    void playMusic(int index);
    // Plays the file looping, whatever the switch; the current track is not
    // touched.
    void playMusic(const std::string& path);
    // Flips and saves the music switch: pauses the track when it was on,
    // else resumes it (or starts track `index` when there is none). The new
    // switch.
    bool updateMusic(int index);
    void pausePlayingMusic();
    // Resumes the current track when it is track `index`, else plays that.
    void resumePlayingMusic(int index);

    // The effect's audio id, or -1 when the sound is off or the index is
    // outside the list.
    int playSound(int index, float volume = kSoundVolume);
    // Plays the file, whatever the switch.
    int playSound(const std::string& path, bool loop, float volume);
    // Flips and saves the sound switch; effects already playing go on.
    bool updateSound();

    void stopMusic(int id);
    void pauseMusic(int id);
    void resumeMusic(int id);
    bool isMusicPlaying(int id);
    void stopSound(int id);
    // Effects are never paused one by one.
    void pauseSound(int id);
    void resumeSound(int id);
    void pauseAllSound();
    void resumeAllSound();

    // Application to the background and back, only while the music is on:
    // everything playing pauses, effects included, and coming back resumes
    // just that (music the game paused itself stays paused).
    void onPause();
    void onResume();

    int getMusicId() const { return musicId; }
    const std::string& getMusicPath() const { return musicPath; }
    const std::vector<std::string>& getMusicList() const { return musicList; }
    const std::vector<std::string>& getSoundList() const { return soundList; }

protected:
    Mgr_Sound();

private:
    static Mgr_Sound* _gInstance;

    int musicId = -1;
    std::string musicPath;
    std::vector<std::string> musicList;
    std::vector<std::string> soundList;
};

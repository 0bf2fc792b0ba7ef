// The sound manager against the save data's switches, read back through the
// silent audio backend's recorded calls.
#include <climits>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support/GameTest.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "scene/Mgr_Sound.h"
#include "storage/StorageData.h"

using engine::AudioCall;
using engine::AudioEngine;
using engine::AudioOp;
using engine::AudioState;

namespace {

// Makes "s0","s1" and so on without the brackets, which the caller adds. The number in each name
// equals its index, so a recorded path shows which index was played.
std::string soundList() {
    std::string list;
    for (int i = 0; i < Sound::Count; ++i) list += (i ? ",\"s" : "\"s") + std::to_string(i) + "\"";
    return list;
}

class SoundTest : public GameTest {
protected:
    // The order matters: the backend must be in place and the list written before init reads it.
    // The manager is a singleton, so it is cleared first to drop whatever an earlier test left in
    // it.
    void SetUp() override {
        auto b = std::make_unique<engine::NullAudioBackend>();
        // Taken before the move, because afterwards the unique pointer is empty and the audio
        // engine owns the backend.
        backend = b.get();
        AudioEngine::setBackend(std::move(b));
        assets.write("data/audio.json",
                     R"({"music": ["m0", "m1", "m2"], "sound": [)" + soundList() + R"(], "extra": 1})");
        // Resets the save data, which also outlives a test, before the switches are set.
        StorageData::getInstance()->getPlayer() = zone::Player{};
        setSwitches(true, true);
        sound()->onClear(false);
        sound()->init();
    }
    // The manager is cleared while the backend is still installed. Once the backend is replaced,
    // the fixture's raw pointer must not be used.
    void TearDown() override {
        sound()->onClear(false);
        AudioEngine::setBackend(nullptr);
        GameTest::TearDown();
    }

    static Mgr_Sound* sound() { return Mgr_Sound::getInstance(); }
    // Writes straight into the save data and tells the manager nothing, so a track that is playing
    // goes on. The update calls of the manager are the ones that also act on the audio.
    static void setSwitches(bool music, bool effects) {
        StorageData::getInstance()->getPlayer().music = music;
        StorageData::getInstance()->getPlayer().sound = effects;
    }
    static AudioCall play(const std::string& path, bool loop, float volume, int id) {
        return {AudioOp::Play, path, id, loop, volume};
    }
    // Stop, pause and resume are recorded without loop or volume, so those fields are false and
    // zero in the expected value.
    static AudioCall call(AudioOp op, const std::string& path, int id) { return {op, path, id, false, 0}; }
    // Empties the record after copying it, so each comparison sees only the calls made since the
    // previous take.
    std::vector<AudioCall> takeCalls() {
        std::vector<AudioCall> calls = backend->getCalls();
        backend->clearCalls();
        return calls;
    }

    // Not owned; valid from SetUp until TearDown takes the backend out.
    engine::NullAudioBackend* backend = nullptr;
    TempAssetRoot assets;
};

// Asking for the current track again must neither restart it nor change its id. For a new track
// the stop has to come before the play, so the two never overlap.
TEST_F(SoundTest, MusicStartsOnceLoopingAndChangesTrackByStoppingTheOld) {
    sound()->playMusic(Music::Main);
    const int first = sound()->getMusicId();
    EXPECT_EQ(takeCalls(), (std::vector<AudioCall>{play("m1", true, 0.8f, first)}));
    EXPECT_EQ(sound()->getMusicPath(), "m1");

    sound()->playMusic(Music::Main);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(sound()->getMusicId(), first);

    sound()->playMusic(Music::Xmas);
    const int second = sound()->getMusicId();
    EXPECT_EQ(takeCalls(), (std::vector<AudioCall>{call(AudioOp::Stop, "m1", first), play("m2", true, 0.8f, second)}));
    EXPECT_EQ(backend->getState(second), AudioState::PLAYING);
}

// With the switch off no call reaches the backend, and the manager remembers no track: the path is
// empty and the id is -1. Switching on therefore has nothing to resume and has to start the track
// given.
TEST_F(SoundTest, MusicSwitchOffPlaysNothingAndSwitchingOnStartsTheTrack) {
    setSwitches(false, true);
    sound()->playMusic(Music::Main);
    sound()->pausePlayingMusic();
    sound()->resumePlayingMusic(Music::Main);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(sound()->getMusicPath(), "");
    EXPECT_EQ(sound()->getMusicId(), -1);

    // Flips the stored switch and returns its new value, so true here means the music is now on.
    EXPECT_TRUE(sound()->updateMusic(Music::Main));
    EXPECT_TRUE(StorageData::getInstance()->isMusic());
    const int id = sound()->getMusicId();
    EXPECT_EQ(takeCalls(), (std::vector<AudioCall>{play("m1", true, 0.8f, id)}));

    // Off pauses the track, on resumes it rather than starting it again.
    EXPECT_FALSE(sound()->updateMusic(Music::Main));
    EXPECT_EQ(backend->getState(id), AudioState::PAUSED);
    EXPECT_TRUE(sound()->updateMusic(Music::Main));
    // The same id appears in both calls and there is no play between them, so the track goes on
    // from where it stopped.
    EXPECT_EQ(takeCalls(), (std::vector<AudioCall>{call(AudioOp::Pause, "m1", id), call(AudioOp::Resume, "m1", id)}));
    EXPECT_EQ(backend->getState(id), AudioState::PLAYING);
}

TEST_F(SoundTest, PausedMusicStaysPausedUntilResumedForTheSameTrack) {
    sound()->playMusic(Music::Main);
    const int id = sound()->getMusicId();
    sound()->pausePlayingMusic();
    // Playing the current track does not undo a pause; only the resume call does.
    sound()->playMusic(Music::Main);
    EXPECT_EQ(backend->getState(id), AudioState::PAUSED);
    sound()->resumePlayingMusic(Music::Main);
    EXPECT_EQ(backend->getState(id), AudioState::PLAYING);
    takeCalls();

    // Resuming for another track plays that one instead.
    sound()->resumePlayingMusic(Music::Xmas);
    // A stopped id is no longer known to the backend, which then answers ERROR. This is how the
    // test sees that the old track ended.
    EXPECT_EQ(backend->getState(id), AudioState::ERROR);
    EXPECT_EQ(sound()->getMusicPath(), "m2");
    EXPECT_EQ(backend->getState(sound()->getMusicId()), AudioState::PLAYING);
}

// Without a volume an effect plays at 0.5. A call refused by the switch returns -1 and records
// nothing, while the click started earlier goes on.
TEST_F(SoundTest, EffectsFollowTheSoundSwitchWithoutCuttingOnesAlreadyPlaying) {
    const int click = sound()->playSound(Sound::Click);
    const int reset = sound()->playSound(Sound::CardReset, 0.2f);
    EXPECT_EQ(takeCalls(), (std::vector<AudioCall>{play("s0", false, 0.5f, click), play("s29", false, 0.2f, reset)}));

    EXPECT_FALSE(sound()->updateSound());
    EXPECT_FALSE(StorageData::getInstance()->isSound());
    EXPECT_EQ(backend->getState(click), AudioState::PLAYING);
    EXPECT_EQ(sound()->playSound(Sound::Collect), -1);
    EXPECT_TRUE(takeCalls().empty());

    // The music switch does not silence effects.
    EXPECT_TRUE(sound()->updateSound());
    setSwitches(false, true);
    EXPECT_NE(sound()->playSound(Sound::ComboBase + 5), -1);
    EXPECT_EQ(backend->getCalls().back().path, "s38");
}

// The music switch alone decides whether going to the background pauses anything, effects
// included. The manager has to remember what it paused, so that coming back leaves alone a track
// paused before.
TEST_F(SoundTest, BackgroundPausesEverythingOnlyWhileTheMusicIsOn) {
    sound()->playMusic(Music::Main);
    const int music = sound()->getMusicId();
    const int effect = sound()->playSound(Sound::Reward);

    setSwitches(false, true);
    sound()->onPause();
    EXPECT_EQ(backend->getState(effect), AudioState::PLAYING);
    EXPECT_EQ(backend->getState(music), AudioState::PLAYING);

    setSwitches(true, true);
    sound()->onPause();
    EXPECT_EQ(backend->getState(effect), AudioState::PAUSED);
    EXPECT_EQ(backend->getState(music), AudioState::PAUSED);
    sound()->onResume();
    EXPECT_EQ(backend->getState(effect), AudioState::PLAYING);
    EXPECT_EQ(backend->getState(music), AudioState::PLAYING);

    // Coming back resumes only what going away paused: music paused at the
    // end of a level stays silent under the level's last panel.
    sound()->pausePlayingMusic();
    sound()->onPause();
    sound()->onResume();
    // The track was already paused when the app went away, so coming back wakes the effect only.
    EXPECT_EQ(backend->getState(music), AudioState::PAUSED);
    EXPECT_EQ(backend->getState(effect), AudioState::PLAYING);
    sound()->resumePlayingMusic(Music::Main);
    EXPECT_EQ(backend->getState(music), AudioState::PLAYING);

    // With the music off, coming back leaves paused audio paused.
    sound()->onPause();
    setSwitches(false, true);
    sound()->onResume();
    // The switch went off while in the background, so even the effect, which that switch does not
    // otherwise silence, stays paused.
    EXPECT_EQ(backend->getState(effect), AudioState::PAUSED);
}

// The music list holds indices 0 to 2, so 3 is the first one past its end. The integer limits
// catch arithmetic on the index that would overflow before the range check.
TEST_F(SoundTest, IndicesOutsideTheListsPlayNothingAndLeaveTheMusicAlone) {
    sound()->playMusic(Music::Main);
    const int id = sound()->getMusicId();
    takeCalls();
    for (int index : {-1, 3, 100, INT_MIN, INT_MAX}) {
        sound()->playMusic(index);
        sound()->resumePlayingMusic(index);
        EXPECT_EQ(sound()->getMusicId(), id) << index;
        EXPECT_EQ(sound()->getMusicPath(), "m1") << index;
    }
    sound()->pausePlayingMusic();
    takeCalls();
    // A bad index must not wake the paused track either.
    sound()->resumePlayingMusic(-1);
    EXPECT_EQ(backend->getState(id), AudioState::PAUSED);
    for (int index : {-1, Sound::Count, INT_MIN, INT_MAX}) EXPECT_EQ(sound()->playSound(index), -1) << index;
    EXPECT_TRUE(takeCalls().empty());
}

// Damaged text, a wrong root and wrong types all give empty lists. When a key appears twice the
// first one counts, so the last case keeps "a", "", "c" and ignores "x".
TEST_F(SoundTest, AudioFileThatIsMissingDamagedOrOddLeavesWhatCannotBeRead) {
    const struct {
        const char* text;  // nullptr: no file
        std::vector<std::string> music, sound;
    } cases[] = {
        {nullptr, {}, {}},
        {R"({"music": ["a", )", {}, {}},
        {R"(["m0", "m1"])", {}, {}},
        {R"({"music": "m0", "sound": {"0": "s0"}})", {}, {}},
        {R"({"music": ["a", 5, "c"], "music": ["x"], "sound": []})", {"a", "", "c"}, {}},
    };
    for (const auto& c : cases) {
        // SetUp has already written a valid list, so the case without a file has to delete it.
        if (c.text) assets.write("data/audio.json", c.text);
        else std::filesystem::remove(std::filesystem::path(assets.root()) / "data/audio.json");
        // Clears the lists of the previous case, which could otherwise pass for the result of this
        // one.
        sound()->onClear(false);
        sound()->init();
        EXPECT_EQ(sound()->getMusicList(), c.music) << (c.text ? c.text : "no file");
        EXPECT_EQ(sound()->getSoundList(), c.sound) << (c.text ? c.text : "no file");
    }
    // An entry that is not a text keeps the next at its index and plays nothing.
    sound()->playMusic(1);
    // The lists of the last case are still loaded: index 1 holds the empty text left by the number
    // 5, and index 2 holds "c".
    EXPECT_EQ(sound()->getMusicId(), -1);
    sound()->playMusic(2);
    EXPECT_EQ(backend->getCalls().back().path, "c");
    EXPECT_EQ(sound()->playSound(0), -1);
}

// The shipped list, read by the manager, against the game's sound vocabulary:
// music 1 (main) and 2 (seasonal) and the 44 effects, each its own file.
class SoundDataTest : public GameTest {};

// No temporary asset root is set up here, so the manager reads the real list. No sound is played;
// only the lists and the files they name are checked.
TEST_F(SoundDataTest, ShippedAudioListCoversEveryIndexWithDistinctFilesThatExist) {
    Mgr_Sound* manager = Mgr_Sound::getInstance();
    manager->onClear(false);
    manager->init();
    const std::vector<std::string>& music = manager->getMusicList();
    const std::vector<std::string>& effects = manager->getSoundList();
    EXPECT_GE(music.size(), 3u);
    EXPECT_GE(effects.size(), static_cast<std::size_t>(Sound::Count));
    std::set<std::string> seen;
    // One set serves both lists, so a file used as music and also as an effect counts as a repeat.
    for (const std::vector<std::string>* list : {&music, &effects})
        for (const std::string& path : *list) {
            EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(path)) << path;
            EXPECT_TRUE(seen.insert(path).second) << path << " twice";
        }
    // Stops the shipped lists from staying in the singleton for the next test.
    manager->onClear(false);
}

} // namespace

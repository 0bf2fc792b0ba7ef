/*
 * Drives the static AudioEngine against a NullAudioBackend that logs the calls it receives, then
 * compares engine state, backend state and that log with what is expected. The fixture gives the
 * engine ownership of the backend and keeps a raw pointer for setting durations, refusing files
 * and reading the log. Time moves when a test steps the Director, which is how sounds reach their
 * end and finish callbacks run. The engine is shared by the whole process, so each test starts
 * with a new backend and teardown replaces it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/scene/Director.h"
#include "platform/audio/null/NullAudioBackend.h"

using namespace engine;

namespace {

using State = AudioEngine::AudioState;

// Hands over what it received when it is destroyed, and reports the extra
// ends a real mixer might (ids it was never given, a looping sound).
class WitnessBackend : public NullAudioBackend {
public:
    explicit WitnessBackend(std::vector<AudioCall>* out) : _out(out) {}
    // The engine owns this object and destroys it when the backend is replaced, so the log has to
    // be copied out here to be readable afterwards. The vector behind `_out` must outlive the
    // backend.
    ~WitnessBackend() override {
        if (_out) *_out = getCalls();
    }
    // The real ends come first, then the extra ones. Clearing `extraEnds` makes each batch show up
    // in a single update.
    std::vector<int> update(float dt) override {
        std::vector<int> ended = NullAudioBackend::update(dt);
        ended.insert(ended.end(), extraEnds.begin(), extraEnds.end());
        extraEnds.clear();
        return ended;
    }
    std::vector<int> extraEnds;

private:
    std::vector<AudioCall>* _out;
};

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto b = std::make_unique<NullAudioBackend>();
        // Taken before the move, since `b` is empty afterwards. The pointer is good for as long as
        // the engine keeps this backend.
        backend = b.get();
        AudioEngine::setBackend(std::move(b));
    }
    void TearDown() override {
        // Null makes the engine drop the test's backend and fall back to a default one, so no
        // sound or callback carries over into the next test.
        AudioEngine::setBackend(nullptr);
        Director::getInstance()->reset();
    }
    static void advance(float seconds) { Director::getInstance()->stepSeconds(seconds); }

    NullAudioBackend* backend = nullptr;
};

TEST_F(AudioEngineTest, PlayGivesUniqueIdsAndMinusOneForWhatCannotOpen) {
    // The predicate answers true for a path that can be opened, so any path containing "missing"
    // is refused.
    backend->setCanOpen([](const std::string& p) { return p.find("missing") == std::string::npos; });
    std::set<int> ids;
    for (int i = 0; i < 5; ++i) {
        const int id = AudioEngine::play2d("sfx/tap.mp3");
        EXPECT_GE(id, 0);
        // The set swallows duplicates, so a size of 5 after five plays proves that the ids differ.
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(AudioEngine::play2d(""), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::play2d("sfx/missing.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(AudioEngine::INVALID_AUDIO_ID), State::ERROR);
    // Neither failed play counts as playing: five taps succeeded and the count stays at 5.
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 5u);
    // The empty path never reaches the backend; the missing file does.
    ASSERT_EQ(backend->getCalls().size(), 6u);
    EXPECT_EQ(backend->getCalls().back().path, "sfx/missing.mp3");
    // A failed play uses up no live id: the next one is still fresh.
    const int next = AudioEngine::play2d("sfx/tap.mp3");
    EXPECT_EQ(ids.count(next), 0u);
}

TEST_F(AudioEngineTest, StateFollowsPauseResumeStop) {
    const int id = AudioEngine::play2d("music/home.mp3", true, 0.8f);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    // Engine and backend each keep a state under the same id. Checking both catches a pause that
    // was noted in one and not passed to the other.
    EXPECT_EQ(backend->getState(id), AudioState::PAUSED);
    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    AudioEngine::stop(id);
    EXPECT_EQ(AudioEngine::getState(id), State::ERROR);
    EXPECT_EQ(backend->getState(id), AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getState(12345), State::ERROR);
    // The sound was played at 0.8, but a stopped id has no volume left to report and reads as 0.
    EXPECT_EQ(AudioEngine::getVolume(id), 0.0f);
}

TEST_F(AudioEngineTest, CallsThatChangeNothingDoNotReachTheBackend) {
    const int id = AudioEngine::play2d("a.mp3");
    AudioEngine::resume(id);  // already playing
    AudioEngine::pause(id);
    AudioEngine::pause(id);  // already paused
    AudioEngine::stop(id);
    AudioEngine::stop(id);
    AudioEngine::pause(id);
    AudioEngine::resume(id);
    AudioEngine::setVolume(id, 0.5f);
    AudioEngine::pause(999);
    AudioEngine::stop(-1);
    // Eleven calls were made and three get through. The Play entry also pins the defaults of
    // play2d: no loop, volume 1.
    const std::vector<AudioCall> want = {
        {AudioOp::Play, "a.mp3", id, false, 1.0f},
        {AudioOp::Pause, "a.mp3", id},
        {AudioOp::Stop, "a.mp3", id},
    };
    EXPECT_EQ(backend->getCalls(), want);
}

TEST_F(AudioEngineTest, AllOperationsTouchOnlyTheSoundsTheyChange) {
    const int a = AudioEngine::play2d("a.mp3");
    const int b = AudioEngine::play2d("b.mp3");
    const int c = AudioEngine::play2d("c.mp3", true);
    // Paused on its own before pauseAll. The log is cleared next so that the comparison below sees
    // just what pauseAll sends.
    AudioEngine::pause(b);
    backend->clearCalls();

    AudioEngine::pauseAll();
    for (int id : {a, b, c}) EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    // There is no entry for `b`, which was paused already. The extra parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(backend->getCalls(), (std::vector<AudioCall>{{AudioOp::Pause, "a.mp3", a}, {AudioOp::Pause, "c.mp3", c}}));
    backend->clearCalls();

    // Resumes only what pauseAll paused: one paused on its own stays paused.
    AudioEngine::resumeAll();
    for (int id : {a, c}) {
        EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
        EXPECT_EQ(backend->getState(id), AudioState::PLAYING);
    }
    EXPECT_EQ(AudioEngine::getState(b), State::PAUSED);
    EXPECT_EQ(backend->getCalls(), (std::vector<AudioCall>{{AudioOp::Resume, "a.mp3", a}, {AudioOp::Resume, "c.mp3", c}}));
    backend->clearCalls();

    AudioEngine::stopAll();
    for (int id : {a, b, c}) EXPECT_EQ(AudioEngine::getState(id), State::ERROR);
    // The paused `b` is stopped too, and the stops must come in the order the sounds were started.
    EXPECT_EQ(backend->getCalls(), (std::vector<AudioCall>{{AudioOp::Stop, "a.mp3", a},
                                                           {AudioOp::Stop, "b.mp3", b},
                                                           {AudioOp::Stop, "c.mp3", c}}));
    EXPECT_EQ(backend->getActiveCount(), 0u);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0u);
}

// What happens to a sound between pauseAll and resumeAll decides whether
// resumeAll brings it back: only a sound still held by pauseAll's pause is.
TEST_F(AudioEngineTest, ResumeAllLeavesWhatWasPausedOrResumedOnItsOwnMeanwhile) {
    const int held = AudioEngine::play2d("held.mp3");
    const int repaused = AudioEngine::play2d("repaused.mp3");
    const int resumed = AudioEngine::play2d("resumed.mp3");
    AudioEngine::pauseAll();
    AudioEngine::pause(repaused);  // its owner wants it paused from now on
    // Resuming ends pauseAll's hold on this sound, so the pause that follows counts as its own and
    // resumeAll must leave it alone.
    AudioEngine::resume(resumed);
    AudioEngine::pause(resumed);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(held), State::PLAYING);
    EXPECT_EQ(AudioEngine::getState(repaused), State::PAUSED);
    EXPECT_EQ(AudioEngine::getState(resumed), State::PAUSED);

    // A second resumeAll finds nothing left to resume, and a second pauseAll
    // holds only what the first one did not.
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(repaused), State::PAUSED);
    AudioEngine::pauseAll();
    // Nothing is playing by now. This call must not forget that the first pauseAll holds `held`,
    // or the resumeAll below would leave it paused.
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(held), State::PLAYING);
    EXPECT_EQ(AudioEngine::getState(repaused), State::PAUSED);
}

TEST_F(AudioEngineTest, BackendLogKeepsCallOrderWithCleanedVolumes) {
    AudioEngine::preload("sfx/coin.mp3");
    AudioEngine::preload("");
    const int music = AudioEngine::play2d("music/bg.mp3", true, 0.8f);
    // Volumes are cleaned before they reach the backend: 1.7 arrives as 1, NaN on the next line as
    // 1, and -0.5 further down as 0.
    const int loud = AudioEngine::play2d("sfx/coin.mp3", false, 1.7f);
    const int odd = AudioEngine::play2d("sfx/tap.mp3", false, std::nanf(""));
    AudioEngine::setVolume(music, -0.5f);
    AudioEngine::pause(music);
    AudioEngine::resume(music);
    AudioEngine::stop(loud);
    AudioEngine::end();
    // The empty preload leaves no entry. `loud` was stopped by hand, so end() stops the two sounds
    // that remain, in play order, and shuts down last. In the SetVolume entry the `false` just
    // fills the loop field ahead of the volume.
    const std::vector<AudioCall> want = {
        {AudioOp::Preload, "sfx/coin.mp3"},
        {AudioOp::Play, "music/bg.mp3", music, true, 0.8f},
        {AudioOp::Play, "sfx/coin.mp3", loud, false, 1.0f},
        {AudioOp::Play, "sfx/tap.mp3", odd, false, 1.0f},
        {AudioOp::SetVolume, "music/bg.mp3", music, false, 0.0f},
        {AudioOp::Pause, "music/bg.mp3", music},
        {AudioOp::Resume, "music/bg.mp3", music},
        {AudioOp::Stop, "sfx/coin.mp3", loud},
        {AudioOp::Stop, "music/bg.mp3", music},
        {AudioOp::Stop, "sfx/tap.mp3", odd},
        {AudioOp::Shutdown, ""},
    };
    EXPECT_EQ(backend->getCalls(), want);
    EXPECT_EQ(AudioEngine::getVolume(music), 0.0f);  // gone after end()
}

TEST_F(AudioEngineTest, OneShotEndsWithTheClockAndCallsBackOnce) {
    backend->setDuration(0.5f);
    const int music = AudioEngine::play2d("music/bg.mp3", true);
    const int fx = AudioEngine::play2d("sfx/win.mp3");
    std::vector<std::pair<int, std::string>> ended;
    AudioEngine::setFinishCallback(fx, [&](int id, const std::string& path) { ended.emplace_back(id, path); });

    // The sound lasts 0.5 s. It has played 0.25 here and 0.45 after the 0.2 step, so it still
    // runs, and the last 0.05 brings it to its end. Counting the 2 s pause would have ended it
    // early.
    advance(0.25f);
    EXPECT_EQ(AudioEngine::getState(fx), State::PLAYING);
    AudioEngine::pause(fx);
    advance(2.0f);  // paused time does not count
    EXPECT_EQ(AudioEngine::getState(fx), State::PAUSED);
    AudioEngine::resume(fx);
    advance(0.2f);
    EXPECT_EQ(AudioEngine::getState(fx), State::PLAYING);
    advance(0.05f);
    EXPECT_EQ(AudioEngine::getState(fx), State::ERROR);
    EXPECT_EQ(ended, (std::vector<std::pair<int, std::string>>{{fx, "sfx/win.mp3"}}));
    advance(1.0f);
    EXPECT_EQ(ended.size(), 1u);
    // Looping music never ends by itself.
    EXPECT_EQ(AudioEngine::getState(music), State::PLAYING);
}

TEST_F(AudioEngineTest, SoundsNeverEndByDefaultAndAStoppedOneDoesNotCallBack) {
    const int forever = AudioEngine::play2d("sfx/a.mp3");
    advance(30.0f);
    EXPECT_EQ(AudioEngine::getState(forever), State::PLAYING);

    backend->setDuration(0.1f);
    const int fx = AudioEngine::play2d("sfx/b.mp3");
    bool called = false;
    AudioEngine::setFinishCallback(fx, [&](int, const std::string&) { called = true; });
    AudioEngine::stop(fx);
    // Ten times the sound's length, so a callback that survived the stop would have fired by now.
    advance(1.0f);
    EXPECT_FALSE(called);
}

TEST_F(AudioEngineTest, FinishCallbackMayPlayAndStopSounds) {
    backend->setDuration(0.1f);
    const int first = AudioEngine::play2d("sfx/1.mp3");
    // Loops, so it cannot end by itself: its ERROR state below has to come from the callback's
    // stop.
    const int other = AudioEngine::play2d("sfx/other.mp3", true);
    int chained = AudioEngine::INVALID_AUDIO_ID;
    // The callback changes the engine's set of sounds while the engine is still dealing with the
    // end of `first`, so that handling has to cope with sounds vanishing and appearing.
    AudioEngine::setFinishCallback(first, [&](int, const std::string&) {
        AudioEngine::stop(other);
        chained = AudioEngine::play2d("sfx/2.mp3", true);
    });
    advance(0.2f);
    EXPECT_EQ(AudioEngine::getState(first), State::ERROR);
    EXPECT_EQ(AudioEngine::getState(other), State::ERROR);
    ASSERT_NE(chained, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(chained, first);
    EXPECT_EQ(AudioEngine::getState(chained), State::PLAYING);
}

TEST_F(AudioEngineTest, BackgroundStopsTheClockForSounds) {
    backend->setDuration(0.5f);
    const int fx = AudioEngine::play2d("sfx/win.mp3");
    Director::getInstance()->stopAnimation();
    // Four times the sound's length, which would end it if the stopped Director still passed time
    // on.
    advance(2.0f);
    EXPECT_EQ(AudioEngine::getState(fx), State::PLAYING);
    Director::getInstance()->startAnimation();
    advance(0.5f);
    EXPECT_EQ(AudioEngine::getState(fx), State::ERROR);
}

TEST_F(AudioEngineTest, ReplacingTheBackendEndsTheOldOneFirst) {
    std::vector<AudioCall> oldCalls;
    auto witness = std::make_unique<WitnessBackend>(&oldCalls);
    WitnessBackend* w = witness.get();
    // This replaces the fixture's backend, so `backend` must not be used in the rest of this test.
    AudioEngine::setBackend(std::move(witness));
    const int id = AudioEngine::play2d("music/bg.mp3", true);

    // Ends reported for ids it was never given, or twice, change nothing.
    const int keep = AudioEngine::play2d("sfx/keep.mp3");
    w->extraEnds = {4242, -1};
    advance(0.1f);
    EXPECT_EQ(AudioEngine::getState(keep), State::PLAYING);

    AudioEngine::setBackend(nullptr);
    // Guards the `size() - 2` index below, which would wrap round on a shorter log.
    ASSERT_GE(oldCalls.size(), 2u);
    EXPECT_EQ(oldCalls[oldCalls.size() - 2].op, AudioOp::Stop);
    EXPECT_EQ(oldCalls.back().op, AudioOp::Shutdown);
    EXPECT_EQ(AudioEngine::getState(id), State::ERROR);

    // The fresh default backend plays, and ids go on being new.
    ASSERT_NE(dynamic_cast<NullAudioBackend*>(AudioEngine::getBackend()), nullptr);
    // Ids stay distinct across backends, so an old id still held by a caller cannot hit a new
    // sound.
    const int after = AudioEngine::play2d("music/bg.mp3", true);
    EXPECT_GE(after, 0);
    EXPECT_NE(after, id);
    EXPECT_NE(after, keep);
    EXPECT_EQ(AudioEngine::getState(after), State::PLAYING);
}

TEST_F(AudioEngineTest, EndLeavesTheEngineUsable) {
    const int before = AudioEngine::play2d("a.mp3");
    AudioEngine::end();
    EXPECT_EQ(AudioEngine::getState(before), State::ERROR);
    // Unlike setBackend, end() keeps the same backend object, so the fixture's pointer and the log
    // are still usable.
    EXPECT_EQ(backend->getCalls().back().op, AudioOp::Shutdown);
    backend->setDuration(0.1f);
    bool ended = false;
    const int again = AudioEngine::play2d("a.mp3");
    EXPECT_NE(again, before);
    AudioEngine::setFinishCallback(again, [&](int, const std::string&) { ended = true; });
    advance(0.2f);  // the frame loop drives it again after end()
    EXPECT_TRUE(ended);
}

} // namespace

/*
 * Plays small generated WAV files through SdlMixerAudioBackend on SDL's dummy audio driver. Sounds
 * take real time here, so the tests poll update() with short sleeps until an id is reported as
 * ended. Most tests call the backend directly with ids of their own choosing; the last one hands
 * it to AudioEngine and runs the Director's main loop.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/scene/Director.h"
#include "platform/audio/sdl/SdlMixerAudioBackend.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// A mono 16-bit PCM WAV of `ms` milliseconds of a quiet tone.
std::string wav(int ms) {
    const std::uint32_t rate = 22050;
    // 40 ms gives 22050 * 40 / 1000 = 882 samples. The product is 32-bit and wraps for lengths
    // beyond about 194 seconds.
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(ms) / 1000;
    std::string out;
    // WAV numbers are little-endian, so they are written byte by byte, whatever the host's byte
    // order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, plus 2 per
    // sample. For 40 ms that is 36 + 1764 = 1800.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    // A square wave with a period of 50 samples, 22050 / 50 = 441 Hz. The cast keeps the two's
    // complement bits of -500.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50 < 25) ? 500 : -500));
    return out;
}

class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No sound card needed: the dummy driver consumes the mix in real time.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // The hint has to be set before this, because SDL picks the driver when audio is
        // initialised.
        backend = SdlMixerAudioBackend::open();
        if (!backend) GTEST_SKIP() << "no audio device, not even the dummy driver";
        backend->setPathResolver([this](const std::string& name) { return dir.file(name); });
        dir.put("short.wav", wav(40));
        dir.put("long.wav", wav(2000));
        dir.put("broken.wav", "RIFF garbage, not a sound");
    }
    void TearDown() override {
        // Does nothing when a test has moved the backend into the engine; the next line then
        // destroys it. Either way it is gone before the fixture, whose `this` the path resolver
        // holds.
        backend.reset();
        AudioEngine::setBackend(nullptr);
        Director::getInstance()->reset();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }

    // update() every few milliseconds until `id` is reported or time is up.
    bool waitForEnd(int id, std::vector<int>* others = nullptr) {
        // 300 rounds of 10 ms allow about three seconds. Ids listed after `id` in the same batch
        // are dropped by the early return and do not reach `others`.
        for (int i = 0; i < 300; ++i) {
            for (int ended : backend->update(0.01f)) {
                if (ended == id) return true;
                if (others) others->push_back(ended);
            }
            SDL_Delay(10);
        }
        return false;
    }

    TempDir dir;
    std::unique_ptr<SdlMixerAudioBackend> backend;
};

TEST_F(SdlMixerAudioBackendTest, ASoundThatPlaysOutIsReportedOnce) {
    ASSERT_TRUE(backend->play(7, "short.wav", false, 0.5f));
    EXPECT_FALSE(backend->isMusic(7));
    EXPECT_TRUE(waitForEnd(7));
    EXPECT_EQ(backend->getActiveCount(), 0u);
    EXPECT_TRUE(backend->update(0.01f).empty());
}

TEST_F(SdlMixerAudioBackendTest, LoopingSoundIsTheMusicAndNeverEnds) {
    ASSERT_TRUE(backend->play(1, "short.wav", true, 1));
    EXPECT_TRUE(backend->isMusic(1));
    // The music stream is taken: a second loop plays on a channel.
    ASSERT_TRUE(backend->play(2, "short.wav", true, 1));
    EXPECT_FALSE(backend->isMusic(2));
    ASSERT_TRUE(backend->play(3, "short.wav", false, 1));
    std::vector<int> others;
    // The loops use the same 40 ms file and started earlier, so a loop wrongly reported at the end
    // of a pass would land in `others`.
    EXPECT_TRUE(waitForEnd(3, &others));
    EXPECT_TRUE(others.empty());
    EXPECT_EQ(backend->getActiveCount(), 2u);
    backend->stop(1);
    backend->stop(2);
    EXPECT_TRUE(backend->update(0.01f).empty());
    EXPECT_EQ(backend->getActiveCount(), 0u);
}

TEST_F(SdlMixerAudioBackendTest, PausedAndStoppedSoundsDoNotEnd) {
    ASSERT_TRUE(backend->play(1, "short.wav", false, 1));
    ASSERT_TRUE(backend->play(2, "short.wav", false, 1));
    backend->pause(1);
    backend->stop(2);
    std::vector<int> others;
    // Serves as a timer: once it has played out, sounds 1 and 2 would have ended as well had they
    // kept running.
    ASSERT_TRUE(backend->play(3, "short.wav", false, 1));
    EXPECT_TRUE(waitForEnd(3, &others));
    EXPECT_TRUE(others.empty());
    backend->resume(1);
    EXPECT_TRUE(waitForEnd(1));
}

TEST_F(SdlMixerAudioBackendTest, FilesThatCannotLoadFailQuietly) {
    EXPECT_FALSE(backend->play(1, "missing.wav", false, 1));
    EXPECT_FALSE(backend->play(2, "broken.wav", false, 1));
    // A loop goes to the free music stream instead of a channel, so this covers the other way of
    // loading.
    EXPECT_FALSE(backend->play(3, "broken.wav", true, 1));
    EXPECT_FALSE(backend->preload("broken.wav"));
    EXPECT_FALSE(backend->play(4, "", false, 1));
    EXPECT_EQ(backend->getActiveCount(), 0u);
    EXPECT_TRUE(backend->preload("short.wav"));
    EXPECT_TRUE(backend->play(5, "short.wav", false, 2.0f));  // the volume is clamped
}

TEST_F(SdlMixerAudioBackendTest, ManySoundsAtOnceGetMoreChannels) {
    // SDL_mixer starts with 8 channels, so the backend has to add more. The 2 s file keeps early
    // sounds from ending while later ones start.
    for (int id = 0; id < 40; ++id) ASSERT_TRUE(backend->play(id, "long.wav", false, 0.1f)) << id;
    EXPECT_EQ(backend->getActiveCount(), 40u);
    for (int id = 0; id < 40; ++id) backend->stop(id);
    EXPECT_EQ(backend->getActiveCount(), 0u);
}

TEST_F(SdlMixerAudioBackendTest, TheAudioEngineCallsBackAndPlaysAgainAfterEnd) {
    // The engine owns the backend after the move; this pointer stays good until teardown replaces
    // it.
    SdlMixerAudioBackend* raw = backend.get();
    AudioEngine::setBackend(std::move(backend));
    int finished = -1;
    const int id = AudioEngine::play2d("short.wav");
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::setFinishCallback(id, [&](int done, const std::string& path) {
        finished = done;
        EXPECT_EQ(path, "short.wav");
    });
    for (int i = 0; i < 300 && finished < 0; ++i) {
        Director::getInstance()->mainLoop(0.01f);
        SDL_Delay(10);
    }
    EXPECT_EQ(finished, id);
    // end() closes the device; the next play opens it again.
    AudioEngine::end();
    EXPECT_FALSE(raw->isDeviceOpen());
    EXPECT_NE(AudioEngine::play2d("short.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(raw->isDeviceOpen());
}

}  // namespace

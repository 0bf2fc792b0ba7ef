#pragma once

#include <memory>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "scene/Mgr_Sound.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"
#include "tests/support/SceneTestKit.h"

namespace scenekit {

// The one scene over the shipped save data and texts, loaded as start-up
// loads them, with a silent sound player whose backend records every play.
class LoadedSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        auto audio = std::make_unique<engine::NullAudioBackend>();
        audioCalls = audio.get();
        engine::AudioEngine::setBackend(std::move(audio));
        Mgr_Sound::getInstance()->onClear(false);
        Mgr_Sound::getInstance()->init();
        StorageData::resetInstance();
        StorageData::getInstance()->onInit(engine::LanguageType::ENGLISH);
        LocalData* texts = LocalData::getInstance();
        texts->onClear(false);
        while (!texts->isComplete()) texts->onLoad();
        while (!StorageData::getInstance()->isComplete()) StorageData::getInstance()->onLoad();
    }

    void TearDown() override {
        SceneTest::TearDown();
        StorageData::resetInstance();
        engine::AudioEngine::setBackend(nullptr);
        Mgr_Sound::getInstance()->onClear(false);
        Mgr_Sound::getInstance()->init();
    }

    engine::NullAudioBackend* audioCalls = nullptr;
};

} // namespace scenekit

#pragma once

#include <memory>
#include <string>

#include "bridge/Mgr_Ads.h"
#include "game/Mgr_Game.h"
#include "game/UI_Game.h"
#include "panels/UI_Fail.h"
#include "panels/UI_Pass.h"
#include "panels/UI_Pause.h"
#include "panels/UI_Success.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/base/RandomHelper.h"
#include "platform/host/HostBridge.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Sound.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"
#include "tests/support/BoardTestKit.h"
#include "tests/support/LoadedSceneKit.h"

// The in-level screen of a small level in play on the one scene, with the
// level panels registered as the shell registers them, fresh save data and
// texts, the host stand-in and the silent audio backend.
class LevelPanelTest : public scenekit::LoadedSceneTest {
protected:
    void SetUp() override {
        LoadedSceneTest::SetUp();
        engine::RandomHelper::seed(12345);
        host()->reset();
        Mgr_Ads::destroyInstance();
        Mgr_Ads::getInstance()->onInit();
        game()->onClear(false);
        // The clear keeps the last level's score and statistics.
        game()->onReset();
        game()->onInit();
        manager()->registerUI(uiflag::Game, [](const std::string& name) -> UI_Base* { return UI_Game::create(name); });
        manager()->registerUI(uiflag::Fail, [](const std::string& name) -> UI_Base* { return UI_Fail::create(name); });
        manager()->registerUI(uiflag::Pass, [](const std::string& name) -> UI_Base* { return UI_Pass::create(name); });
        manager()->registerUI(uiflag::Pause, [](const std::string& name) -> UI_Base* { return UI_Pause::create(name); });
        manager()->registerUI(uiflag::Success,
                              [](const std::string& name) -> UI_Base* { return UI_Success::create(name); });
        Mgr_Sound::getInstance()->playMusic(Music::Main);
        // The armatures the start-up loading reads for play.
        engine::skeletal::ArmatureFactory* bones = engine::skeletal::ArmatureFactory::getInstance();
        for (const std::string base : {"dragonbones/StarBomb", "dragonbones/Finger"}) {
            bones->loadDragonBonesData(base + "_ske.json");
            bones->loadTextureAtlasData(base + "_tex.json");
        }
    }

    void TearDown() override {
        Mgr_Ads::destroyInstance();
        host()->reset();
        manager()->onClear(false);
        game()->onClear(false);
        game()->getLevelDoc().SetObject();
        LoadedSceneTest::TearDown();
    }

    static Mgr_Game* game() { return Mgr_Game::getInstance(); }
    static StorageData* data() { return StorageData::getInstance(); }
    static engine::HostBridge* host() { return engine::HostBridge::getInstance(); }
    static int gold() { return data()->getItemAmount(ItemID::Gold); }
    static void setGold(int n) { data()->getItem(ItemID::Gold)->amount = n; }

    // The screen of `level` in play over a board of two rows of six tiles.
    UI_Game* play(int level = 5) {
        EXPECT_TRUE(JsonTool::parse(game()->getLevelDoc(), boardkit::levelDoc(3, 2, {boardkit::row(6)})));
        game()->setLevel(level);
        auto* screen = dynamic_cast<UI_Game*>(manager()->pushUI(uiflag::Game, 1000, 0));
        EXPECT_NE(screen, nullptr);
        for (int i = 0; i < 600 && !game()->isPlaying(); ++i) frames(1);
        EXPECT_TRUE(game()->isPlaying()) << "state " << game()->getState();
        return screen;
    }

    // The top panel once it has entered, as the type asked for.
    template <class T>
    T* topAs(int settle = 60) {
        frames(settle);
        return dynamic_cast<T*>(manager()->getTopUI());
    }

    static engine::Node* widget(UI_Base* panel, const char* name) {
        engine::Node* node = panel ? panel->getRootNode()->seekByName(name) : nullptr;
        EXPECT_NE(node, nullptr) << name;
        return node;
    }
    // A finger on the widget's middle, through the touch dispatcher.
    static void tapOn(UI_Base* panel, const char* name) {
        engine::Node* node = widget(panel, name);
        if (!node) return;
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    static std::string textOf(engine::Node* node) {
        auto* text = dynamic_cast<engine::ui::Text*>(node);
        return text ? text->getString() : std::string("<no text>");
    }
    // The scene change to the home screen asked for, or done.
    static bool headingHome() {
        return manager()->getToUIFlag() == uiflag::Farm || manager()->getSceneFlag() == uiflag::Farm;
    }
    // Levels the save data counts as passed.
    static int passed() { return data()->getPlayer().pass_level; }
    static bool stacked(UI_Base* panel) { return panel && manager()->isStacked(panel); }

    bool musicPlaying() const {
        return audioCalls->getState(Mgr_Sound::getInstance()->getMusicId()) == engine::AudioState::PLAYING;
    }
    // Plays of the sound effect so far.
    int playsOf(int index) const {
        const std::vector<std::string>& sounds = Mgr_Sound::getInstance()->getSoundList();
        if (index < 0 || index >= static_cast<int>(sounds.size())) return -1;
        int n = 0;
        for (const auto& call : audioCalls->getCalls())
            if (call.op == engine::AudioOp::Play && call.path == sounds[index]) ++n;
        return n;
    }
};

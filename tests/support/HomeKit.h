#pragma once

#include <memory>
#include <string>

#include "game/Mgr_Game.h"
#include "home/UI_Farm.h"
#include "home/UI_Level.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/scene/SpriteFrameCache.h"
#include "scene/Mgr_Sound.h"
#include "storage/CState.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"
#include "tests/support/ClockKit.h"
#include "tests/support/LoadedSceneKit.h"

namespace homekit {

// The home screen and its level tab over the shipped layouts and art, with
// loaded records; the other tab panels and popups are probes a test adds.
class HomeTest : public scenekit::LoadedSceneTest {
protected:
    void SetUp() override {
        LoadedSceneTest::SetUp();
        for (const char* sheet : {"res/main.plist", "res/common.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        manager()->registerUI(uiflag::Farm, [](const std::string& name) -> UI_Base* { return UI_Farm::create(name); });
        manager()->registerUI(uiflag::Level, [](const std::string& name) -> UI_Base* { return UI_Level::create(name); });
        manager()->setSceneFlag(uiflag::Farm);
    }

    void TearDown() override {
        manager()->onClear(false);
        Mgr_Game::getInstance()->onClear(false);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        LoadedSceneTest::TearDown();
    }

    static StorageData* data() { return StorageData::getInstance(); }

    // Records as a test wants them before the home screen is built, each
    // period starting now.
    void records(int challenge, int lucky, int task, bool played) {
        data()->resetChallenge(challenge, clock.now());
        data()->resetLucky(lucky, clock.now());
        data()->resetTask(task, clock.now());
        data()->getPlayer().pass_level = played ? 1 : 0;
    }

    // The home screen as the loading panel pushes it, entered and idle.
    UI_Farm* openHome() {
        auto* home = dynamic_cast<UI_Farm*>(open(uiflag::Farm));
        EXPECT_NE(home, nullptr);
        return home;
    }
    static UI_Level* levelTab() { return dynamic_cast<UI_Level*>(manager()->getUi(uiflag::Level)); }
    // On the stack now.
    static bool stacked(UIFlag flag) {
        UI_Base* panel = manager()->getUi(flag);
        return panel && manager()->isStacked(panel);
    }
    static void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    static void tapTab(UI_Farm* home, const char* tab) {
        engine::Node* node = home->getMenuBar()->getChildByName(tab);
        ASSERT_NE(node, nullptr) << tab;
        tapNode(node->getChildByName("Panel"));
    }
    static void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    PinnedClock clock;
};

} // namespace homekit

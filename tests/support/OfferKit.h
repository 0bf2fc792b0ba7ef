#pragma once

#include <memory>
#include <string>

#include "bridge/HostExports.h"
#include "bridge/Mgr_Ads.h"
#include "bridge/Mgr_Social.h"
#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "game/UI_Game.h"
#include "panels/AddGridUI.h"
#include "panels/UI_Prop.h"
#include "panels/UI_Revive.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/base/RandomHelper.h"
#include "platform/host/HostBridge.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Sound.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"
#include "tests/support/BoardTestKit.h"
#include "tests/support/LoadedSceneKit.h"

namespace offerkit {

// The in-level screen playing a small level on the one scene, with the game's
// own panel layouts, the offer panels registered as the shell registers
// them, the video requests shown through the scene manager's waiting panel, and a host stand-in whose video answers the test delivers.
class OfferTest : public scenekit::LoadedSceneTest {
protected:
    void SetUp() override {
        LoadedSceneTest::SetUp();
        engine::RandomHelper::seed(12345);
        host()->reset();
        Mgr_Ads::destroyInstance();
        Mgr_Social::destroyInstance();
        Mgr_Ads::getInstance()->onInit();
        Mgr_Ads::getInstance()->setRequestDisplay(
            [](const std::string& text, float seconds) { manager()->showRequestUI(text, seconds); });
        game()->onClear(false);
        game()->onInit();
        // Items gained stay listed from one level to the next.
        game()->clearItems();
        manager()->registerUI(uiflag::Game, [](const std::string& name) -> UI_Base* { return UI_Game::create(name); });
        manager()->registerUI(uiflag::Prop, [](const std::string& name) -> UI_Base* { return UI_Prop::create(name); });
        manager()->registerUI(uiflag::Revive, [](const std::string& name) -> UI_Base* { return UI_Revive::create(name); });
        manager()->registerUI(uiflag::AddGrid, [](const std::string& name) -> UI_Base* { return AddGridUI::create(name); });
    }

    void TearDown() override {
        if (auto* standing = dynamic_cast<UI_Game*>(manager()->getUi(uiflag::Game)))
            if (Model* m = standing->getModel()) m->resetData();
        manager()->onClear(false);
        game()->onClear(false);
        game()->getLevelDoc().SetObject();
        Mgr_Ads::destroyInstance();
        Mgr_Social::destroyInstance();
        host()->reset();
        LoadedSceneTest::TearDown();
    }

    static Mgr_Game* game() { return Mgr_Game::getInstance(); }
    static StorageData* data() { return StorageData::getInstance(); }
    static engine::HostBridge* host() { return engine::HostBridge::getInstance(); }

    // The screen of a level in play.
    UI_Game* playing(int level = 5) {
        EXPECT_TRUE(JsonTool::parse(game()->getLevelDoc(), boardkit::levelDoc(3, 2, {boardkit::row(6)})));
        game()->setLevel(level);
        auto* screen = dynamic_cast<UI_Game*>(manager()->pushUI(uiflag::Game, 1000, 0));
        EXPECT_NE(screen, nullptr);
        for (int i = 0; i < 600 && !game()->isPlaying(); ++i) frames(1);
        EXPECT_TRUE(game()->isPlaying()) << "state " << game()->getState();
        frames(20);
        return screen;
    }

    static void setGold(int amount) { data()->getItem(ItemID::Gold)->amount = amount; }
    static int gold() { return data()->getItem(ItemID::Gold)->amount; }
    static void videoLoaded(bool on) { host()->setBoolAnswer("AdsManager", "jniIsVideoReady", on); }
    // The host's answer to the pending video.
    static void answer(int result) { host()->deliver("AdsManager", "nativeVideoCallback", {result}); }

    // The stacked panel of the flag; null once it has left.
    static UI_Base* stacked(UIFlag flag) {
        UI_Base* panel = manager()->getUi(flag);
        return panel && manager()->isStacked(panel) ? panel : nullptr;
    }
    static bool idle(UIFlag flag) {
        UI_Base* panel = stacked(flag);
        return panel && panel->getUIState() == UIState::Idle;
    }
    // A tap at the middle of the named widget of the stacked panel.
    static void tapOn(UIFlag flag, const std::string& name) {
        UI_Base* panel = stacked(flag);
        ASSERT_NE(panel, nullptr) << uiflag::name(flag);
        engine::Node* node = panel->seekByName(name);
        ASSERT_NE(node, nullptr) << name;
        const engine::Size size = node->getContentSize();
        const engine::Vec2 anchor = node->getAnchorPoint();
        tap(node->convertToWorldSpace(engine::Vec2(size.width * anchor.x, size.height * anchor.y)));
    }
    static std::string textOf(engine::Node* panel, const std::string& path0, const std::string& path1) {
        engine::Node* first = panel ? panel->seekByName(path0) : nullptr;
        auto* label = dynamic_cast<engine::ui::Text*>(first ? first->seekByName(path1) : nullptr);
        return label ? label->getString() : "<none>";
    }
    // Lets the panel's enter (or exit) clip run out.
    static void settle() { frames(60); }
};

} // namespace offerkit

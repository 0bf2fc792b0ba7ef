#pragma once

// The scene over the shipped layouts with loaded save data, a silent sound
// player that records its plays, the ads bridge over the host stand-in, the
// common sprite sheet and the box armatures, and the real reward panels
// registered. A probe panel (flag 3, "A") is the opener.
#include <string>
#include <vector>

#include "bridge/Mgr_Ads.h"
#include "bridge/Mgr_Social.h"
#include "game/Mgr_Game.h"
#include "panels/RewardBoxUI.h"
#include "panels/UI_GetItem.h"
#include "panels/UI_Supply.h"
#include "platform/base/Random.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "storage/Item.h"
#include "storage/StorageData.h"
#include "tests/support/ClockKit.h"
#include "tests/support/LoadedSceneKit.h"

namespace rewardkit {

using scenekit::events;

constexpr UIFlag kOpener = 3;

class RewardPanelTest : public scenekit::LoadedSceneTest {
protected:
    void SetUp() override {
        LoadedSceneTest::SetUp();
        engine::HostBridge::getInstance()->reset();
        Mgr_Ads::destroyInstance();
        Mgr_Social::destroyInstance();
        Mgr_Ads::getInstance()->onInit();
        Mgr_Social::getInstance()->onInit();
        Mgr_Game::getInstance()->onClear(false);
        Mgr_Game::getInstance()->clearItems();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist");
        engine::skeletal::ArmatureFactory* factory = engine::skeletal::ArmatureFactory::getInstance();
        for (const char* box : {"TaskBox0", "TaskBox1", "TaskBox2", "StarBox"})
            factory->loadDragonBonesData(std::string("dragonbones/") + box + "_ske.json");
        engine::Random::srand(7);
        registerPanels();
        audioCalls->clearCalls();
    }

    // An empty stack on a new scene, for the next case of a table.
    void freshScene() {
        manager()->onClear(false);
        scene = manager()->createSingletonScene();
        engine::Director::getInstance()->runWithScene(scene);
        frames(1);
        registerPanels();
        events().clear();
    }
    void registerPanels() {
        probe(kOpener, 6, 6, 0, 0);
        manager()->registerUI(uiflag::Supply, [](const std::string& n) -> UI_Base* { return UI_Supply::create(n); });
        manager()->registerUI(uiflag::GetItem, [](const std::string& n) -> UI_Base* { return UI_GetItem::create(n); });
        manager()->registerUI(uiflag::RewardBox,
                              [](const std::string& n) -> UI_Base* { return RewardBoxUI::create(n); });
    }

    void TearDown() override {
        manager()->onClear(false);
        Mgr_Game::getInstance()->onClear(false);
        Mgr_Ads::destroyInstance();
        Mgr_Social::destroyInstance();
        engine::HostBridge::getInstance()->reset();
        engine::skeletal::ArmatureFactory::getInstance()->clear();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        LoadedSceneTest::TearDown();
    }

    static StorageData* data() { return StorageData::getInstance(); }
    static Mgr_Ads* ads() { return Mgr_Ads::getInstance(); }
    static int stock(ItemID id) { return data()->getItem(id)->amount; }

    // The opener idle on the scene, then the panel pushed from it as the
    // in-level screen and the task panel do (the opener stays beneath).
    template <class T>
    T* openFrom(UIFlag flag, const std::string& intentData = "") {
        UI_Base* opener = open(kOpener);
        EXPECT_NE(opener, nullptr);
        if (!opener) return nullptr;
        opener->pushUI(flag, PushMode::AfterAnim, UIState::Cover, intentData, "hide", "show");
        frames(40);
        return dynamic_cast<T*>(manager()->getUi(flag));
    }
    static bool stacked(UI_Base* panel) { return panel && manager()->isStacked(panel); }

    static engine::Node* find(UI_Base* panel, const char* name) { return panel->getRootNode()->seekByName(name); }
    static void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    static std::string textOf(engine::Node* node) {
        auto* text = dynamic_cast<engine::ui::Text*>(node);
        return text ? text->getString() : "<no text>";
    }
    static std::string frameOf(engine::Node* node) {
        auto* image = dynamic_cast<engine::ui::ImageView*>(node);
        return image ? image->getRenderFile() : "<no image>";
    }
    // How often a sound file was started since the last clear.
    int plays(const std::string& path) const {
        int n = 0;
        for (const auto& call : audioCalls->getCalls()) n += call.op == engine::AudioOp::Play && call.path == path;
        return n;
    }

    PinnedClock clock;
};

} // namespace rewardkit

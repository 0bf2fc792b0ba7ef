#pragma once

// The home screen's popups over the shipped layouts with loaded records: the
// ads bridge over the host stand-in, the task box armatures and the real
// reward box registered. A probe panel (flag 3) is the opener.
#include <string>

#include "bridge/Mgr_Ads.h"
#include "panels/RewardBoxUI.h"
#include "platform/base/Random.h"
#include "platform/host/HostBridge.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Text.h"
#include "tests/support/HomeKit.h"

namespace homekit {

constexpr UIFlag kOpener = 3;

class HomePanelTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        engine::HostBridge::getInstance()->reset();
        Mgr_Ads::destroyInstance();
        Mgr_Ads::getInstance()->onInit();
        engine::skeletal::ArmatureFactory* factory = engine::skeletal::ArmatureFactory::getInstance();
        for (const char* box : {"TaskBox0", "TaskBox1", "TaskBox2"})
            factory->loadDragonBonesData(std::string("dragonbones/") + box + "_ske.json");
        engine::Random::srand(7);
        registerPanels();
    }
    void TearDown() override {
        manager()->onClear(false);
        Mgr_Ads::destroyInstance();
        engine::HostBridge::getInstance()->reset();
        engine::skeletal::ArmatureFactory::getInstance()->clear();
        HomeTest::TearDown();
    }
    // An empty stack on a new scene, for the next case of a table.
    void freshScene() {
        manager()->onClear(false);
        scene = manager()->createSingletonScene();
        engine::Director::getInstance()->runWithScene(scene);
        frames(1);
        registerPanels();
        scenekit::events().clear();
    }
    virtual void registerPanels() {
        probe(kOpener, 6, 6, 0, 0);
        manager()->registerUI(uiflag::RewardBox, [](const std::string& n) -> UI_Base* { return RewardBoxUI::create(n); });
    }

    static Mgr_Ads* ads() { return Mgr_Ads::getInstance(); }
    static int stock(ItemID id) { return data()->getItem(id)->amount; }
    // The opener idle on the scene, then the panel pushed from it as a popup
    // (the opener stays beneath).
    template <class T>
    T* openFrom(UIFlag flag) {
        UI_Base* opener = open(kOpener);
        if (!opener) return nullptr;
        opener->pushUI(flag, PushMode::AtOnce, UIState::Cover, "", "", "");
        frames(40);
        return dynamic_cast<T*>(manager()->getUi(flag));
    }
    static bool stacked(UI_Base* panel) { return panel && manager()->isStacked(panel); }
    static engine::Node* find(UI_Base* panel, const char* name) { return panel->getRootNode()->seekByName(name); }
    static std::string textOf(engine::Node* node) {
        auto* text = dynamic_cast<engine::ui::Text*>(node);
        return text ? text->getString() : "<no text>";
    }
    static std::string frameOf(engine::Node* node) {
        auto* image = dynamic_cast<engine::ui::ImageView*>(node);
        return image ? image->getRenderFile() : "<no image>";
    }
};

} // namespace homekit

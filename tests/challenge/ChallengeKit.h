#pragma once

// The scene over the shipped layouts, art and records with the challenge
// panels registered, the ads bridge
// over the host stand-in and the win armature loaded. The board (flag 57),
// the loading panel (1), the tutorial clip (68) and the exit confirmation
// (8) are probes, so a test sees what was pushed and where a scene change
// was headed.
#include <string>

#include "bridge/Mgr_Ads.h"
#include "challenge/ChallengeFailUI.h"
#include "challenge/ChallengeLevelUI.h"
#include "challenge/ChallengeRewardUI.h"
#include "challenge/ChallengeStartUI.h"
#include "challenge/ChallengeSucUI.h"
#include "challenge/UI_Challenge.h"
#include "platform/host/HostBridge.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Text.h"
#include "storage/Challenge.h"
#include "storage/JsonTool.h"
#include "game/Mgr_Game.h"
#include "platform/scene/SpriteFrameCache.h"
#include "storage/CState.h"
#include "tests/support/ClockKit.h"
#include "tests/support/LoadedSceneKit.h"

namespace challengekit {

class ChallengeTest : public scenekit::LoadedSceneTest {
protected:
    void SetUp() override {
        LoadedSceneTest::SetUp();
        for (const char* sheet : {"res/main.plist", "res/common.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        engine::HostBridge::getInstance()->reset();
        Mgr_Ads::destroyInstance();
        Mgr_Ads::getInstance()->onInit();
        engine::skeletal::ArmatureFactory::getInstance()->loadDragonBonesData("dragonbones/Win_ske.json");
        registerPanels();
    }
    void TearDown() override {
        manager()->onClear(false);
        Mgr_Ads::destroyInstance();
        engine::HostBridge::getInstance()->reset();
        engine::skeletal::ArmatureFactory::getInstance()->clear();
        Mgr_Game::getInstance()->onClear(false);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        LoadedSceneTest::TearDown();
    }
    void registerPanels() {
        for (UIFlag flag : {uiflag::Load, uiflag::ChallengeGame, uiflag::Tutorial, uiflag::Exit}) probe(flag, 6, 6, 6, 6);
        manager()->registerUI(uiflag::Challenge, [](const std::string& n) -> UI_Base* { return UI_Challenge::create(n); });
        manager()->registerUI(uiflag::ChallengeLevel,
                              [](const std::string& n) -> UI_Base* { return ChallengeLevelUI::create(n); });
        manager()->registerUI(uiflag::ChallengeStart,
                              [](const std::string& n) -> UI_Base* { return ChallengeStartUI::create(n); });
        manager()->registerUI(uiflag::ChallengeSuc, [](const std::string& n) -> UI_Base* { return ChallengeSucUI::create(n); });
        manager()->registerUI(uiflag::ChallengeFail,
                              [](const std::string& n) -> UI_Base* { return ChallengeFailUI::create(n); });
        manager()->registerUI(uiflag::ChallengeReward,
                              [](const std::string& n) -> UI_Base* { return ChallengeRewardUI::create(n); });
    }
    // An empty stack on a new scene, for the next row of a table.
    void freshScene() {
        manager()->onClear(false);
        scene = manager()->createSingletonScene();
        engine::Director::getInstance()->runWithScene(scene);
        frames(1);
        registerPanels();
    }

    static StorageData* data() { return StorageData::getInstance(); }
    static bool stacked(UIFlag flag) {
        UI_Base* panel = manager()->getUi(flag);
        return panel && manager()->isStacked(panel);
    }
    static void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    static void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    static zone::Challenge& record() { return data()->getChallenge(); }
    // The day's ladder standing at `index`, `next` stages won.
    void ladder(int index, int next) {
        data()->resetChallenge(CState::Active, clock.now());
        record().index = index;
        record().next = next;
    }
    static std::string saved() { return data()->getStringStorage(StorageType::Challenge); }
    static void markSaved() { data()->saveStore().set(data()->getStorageKey(StorageType::Challenge), "untouched"); }

    static Mgr_Ads* ads() { return Mgr_Ads::getInstance(); }
    static int stock(ItemID id) { return data()->getItem(id)->amount; }

    // A panel the board pushes (the board probe beneath as its parent).
    template <class T>
    T* fromBoard(UIFlag flag, const std::string& intentData = "") {
        UI_Base* board = open(uiflag::ChallengeGame);
        EXPECT_NE(board, nullptr);
        if (!board) return nullptr;
        board->pushUI(flag, PushMode::AtOnce, UIState::Cover, intentData, "", "");
        frames(30);
        return dynamic_cast<T*>(manager()->getUi(flag));
    }

    static engine::Node* find(UI_Base* panel, const char* name) { return panel->getRootNode()->seekByName(name); }
    static std::string textOf(engine::Node* node) {
        auto* text = dynamic_cast<engine::ui::Text*>(node);
        return text ? text->getString() : "<no text>";
    }
    static std::string frameOf(engine::Node* node) {
        auto* image = dynamic_cast<engine::ui::ImageView*>(node);
        return image ? image->getRenderFile() : "<no image>";
    }
    // The scene change last asked for, as "from->to", once the loading panel is up.
    static std::string sceneChange() {
        if (!stacked(uiflag::Load)) return "none";
        return std::to_string(manager()->getFromUIFlag()) + "->" + std::to_string(manager()->getToUIFlag());
    }

    PinnedClock clock;
};

} // namespace challengekit

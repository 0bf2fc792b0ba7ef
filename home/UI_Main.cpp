/*
 * Sets the start screen going with a looping idle animation, the main music and a remote config
 * fetch, then turns a tap into a screen change through the loading screen. The saved unlock level
 * picks the destination.
 */
#include "home/UI_Main.h"

#include "bridge/Mgr_Remote.h"
#include "platform/ui/Layout.h"
#include "game/Mgr_Game.h"
#include "scene/Mgr_Scene.h"
#include "scene/Mgr_Sound.h"
#include "storage/StorageData.h"

UIFlag UI_Main::startTarget(int unlockedLevel) { return unlockedLevel == 1 ? uiflag::Game : uiflag::Farm; }

void UI_Main::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    playAnimation("idle", true, nullptr);
    Mgr_Sound::getInstance()->playMusic(Music::Main);
    Mgr_Remote::getInstance()->fetchRemoteConfig(Mgr_Remote::kAdsConfig);
}

void UI_Main::onTouchKeyBack() {
    if (isTouchAvailable()) pushUI(uiflag::Exit, PushMode::AtOnce, UIState::Cover, "", "", "");
}

void UI_Main::onTEnd(Widget* widget) {
    if (!widget) return;
    if (widget->getName() == "StartBtn" || widget == static_cast<Widget*>(centerPanel)) {
        // Actions still running on the root are stopped before the screen change is requested.
        if (rootNode) rootNode->stopAllActions();
        start();
    }
}

void UI_Main::start() {
    const StorageData* data = StorageData::getInstance();
    // Without storage the level counts as 1, so the start goes in-level.
    const UIFlag to = startTarget(data ? data->getUnlockLevel() : 1);
    if (to == uiflag::Game)
        if (Mgr_Game* game = Mgr_Game::getInstance()) game->gotoGame(1, false);
    Mgr_Scene::getInstance()->changeUI(uiflag::Load, uiflag::Main, to);
}

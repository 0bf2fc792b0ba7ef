/*
 * Shows a waiting message and leaves by a keyed timer, which updateInfo sets, replaces or cancels.
 * When the timer fires, the items held by the game decide between a plain exit and the items
 * panel.
 */
#include "home/UI_Request.h"

#include "game/Mgr_Game.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"

namespace {
const char* const kDelayKey = "UI_Request.delayExit";
} // namespace

void UI_Request::initWidgets() {
    UI_Base::initWidgets();
    engine::Node* center = getCenterPanel();
    loadNode = center ? center->seekByName("LoadNode") : nullptr;
    infoText = center ? dynamic_cast<engine::ui::Text*>(center->seekByName("Info")) : nullptr;
    if (loadNode) UITool::playAnimation("prefabs/LoadNode.csb", "load", loadNode, nullptr, true);
}

void UI_Request::updateInfo(const std::string& text, float delay) {
    // Only one exit may be pending: a new answer's time replaces the old one,
    // and waiting again calls it off.
    unschedule(kDelayKey);
    // The panel is popped at once here, without its exit animation or the items check.
    if (delay == 0) {
        if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->popUI(this);
        return;
    }
    if (infoText) infoText->setString(text);
    if (delay < 0) return;
    scheduleOnce([this](float dt) { delayExit(dt); }, delay, kDelayKey);
}

void UI_Request::delayExit(float) {
    engine::RefGuard keep(this);
    // A panel already on its way out must not start a second exit.
    if (getUIState() == UIState::Exit) return;
    const Mgr_Game* game = Mgr_Game::getInstance();
    // Without a game there are no items to show, so it counts as an empty list.
    if (!game || game->getItems().empty()) {
        onExitUI("exit");
        return;
    }
    exitOpening(uiflag::GetItem);
}

void UI_Request::onTouchKeyBack() {}

void UI_Request::onTBegin(Widget*) {}

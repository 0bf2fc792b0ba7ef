#include "panels/UI_GiveUp.h"

#include "game/Mgr_Game.h"
#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/actions/MoveBy.h"
#include "platform/scene/actions/Sequence.h"
#include "platform/ui/Layout.h"
#include "scene/UITool.h"
#include "storage/StorageData.h"

namespace {

bool streakRuns() {
    const StorageData* data = StorageData::getInstance();
    return data && data->isWinStreakIng(false);
}

} // namespace

void UI_GiveUp::initWidgets() {
    UI_Base::initWidgets();
    engine::Node* info = centerPanel ? centerPanel->seekByName("InfoPanel") : nullptr;
    loseHeart = info ? info->seekByName("LoseHeart") : nullptr;
    for (const char* name : {"PlayOnBtn", "GiveUpBtn"})
        if (engine::Node* button = infoPanel ? infoPanel->seekByName(name) : nullptr)
            UITool::playJellyEffectA(button, 2.0f, 0.05f);
}

void UI_GiveUp::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    if (loseHeart) UITool::playAnimation("prefabs/LoseHeartNode.csb", "lose", loseHeart);
    Mgr_Game* game = Mgr_Game::getInstance();
    engine::Node* bee = game ? game->getBee() : nullptr;
    if (!streakRuns() || !bee || !centerPanel) return;
    // The streak's bee comes to sit on the panel; taps wait until it lands.
    uiState = UIState::Busy;
    bee->stopAllActions();
    bee->setPosition(engine::Vec2(1200, 1440));
    bee->setScale(0.9f);
    const engine::Vec2 to = centerPanel->getPosition() + engine::Vec2(220, 400);
    engine::RefPtr<UI_GiveUp> self(this);
    bee->runAction(engine::Sequence::create(engine::MoveTo::create(0.8f, to), engine::CallFunc::create([self, bee] {
        if (self->infoPanel) UITool::changeParent(bee, self->infoPanel);
        self->uiState = UIState::Idle;
    })));
}

void UI_GiveUp::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "PlayOnBtn") giveUp(false);
    else if (name == "GiveUpBtn") giveUp(true);
}

void UI_GiveUp::onTouchKeyBack() { giveUp(true); }

void UI_GiveUp::giveUp(bool confirm) {
    if (!isTouchAvailable()) return;
    if (streakRuns()) flyAway();
    onExitUI("exit");
    if (confirm)
        if (Mgr_Game* game = Mgr_Game::getInstance()) game->gotoFail();
}

void UI_GiveUp::flyAway() {
    Mgr_Game* game = Mgr_Game::getInstance();
    engine::Node* bee = game ? game->getBee() : nullptr;
    engine::Node* scene = getParent();
    if (!bee || !scene) return;
    UITool::changeParent(bee, scene);
    bee->stopAllActions();
    bee->runAction(engine::MoveTo::create(0.8f, engine::Vec2(1200, 1440)));
}

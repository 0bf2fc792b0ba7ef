/*
 * Closes the panel after sending the level's bee away. A tap on centerPanel and the back key both
 * end in onTouchKeyBack, which marks the panel Busy and calls onExitUI when the flight ends.
 */
#include "panels/UI_WinStreak.h"

#include "game/Mgr_Game.h"
#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/actions/MoveBy.h"
#include "platform/scene/actions/Sequence.h"
#include "platform/ui/Layout.h"

void UI_WinStreak::initWidgets() {
    UI_Base::initWidgets();
    // The whole panel is the button.
    if (centerPanel) centerPanel->setTouchEnabled(true);
    if (centerPanel) addTouchListener(centerPanel);
}

void UI_WinStreak::onTEnd(Widget* widget) {
    if (widget && widget == static_cast<Widget*>(centerPanel)) onTouchKeyBack();
}

void UI_WinStreak::onTouchKeyBack() {
    if (!isTouchAvailable()) return;
    fromUiIntent.data = "auto";
    uiState = UIState::Busy;
    Mgr_Game* game = Mgr_Game::getInstance();
    engine::Node* bee = game ? game->getBee() : nullptr;
    // Without a bee on the level there is nothing to fly off.
    if (!bee) {
        onExitUI("exit");
        return;
    }
    // The callback holds this reference, so the panel stays alive through the 0.8 s flight even if
    // its other owners let go.
    engine::RefPtr<UI_WinStreak> self(this);
    bee->stopAllActions();
    bee->runAction(engine::Sequence::create(engine::MoveTo::create(0.8f, engine::Vec2(1200, 1440)),
                                            engine::CallFunc::create([self] { self->onExitUI("exit"); })));
}

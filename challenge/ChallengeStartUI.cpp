/*
 * Plays the start clip once the panel has entered and closes the panel from the clip's end
 * callback.
 */
#include "challenge/ChallengeStartUI.h"

#include "platform/ui/Layout.h"
#include "scene/UITool.h"

void ChallengeStartUI::initWidgets() { UI_Base::initWidgets(); }

void ChallengeStartUI::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    uiState = UIState::Busy;
    // Held by the callback, so the panel outlives the clip.
    const engine::RefPtr<ChallengeStartUI> self(this);
    UITool::playAnimation("prefabs/ChallengeStart.csb", "start", centerPanel ? centerPanel->seekByName("Start") : nullptr,
                          [self] {
                              if (self->getUIState() != UIState::Busy) return;
                              self->setUIState(UIState::Idle);
                              self->onTouchKeyBack();
                          });
}

/*
 * Asks the social bridge to rate the game and closes once the answer arrives. The waiting flag
 * marks a callback still held by the bridge, so that leaving early can withdraw it.
 */
#include "home/UI_Rate.h"

#include "bridge/Mgr_Social.h"
#include "scene/UITool.h"
#include "storage/StorageData.h"

void UI_Rate::initWidgets() {
    UI_Base::initWidgets();
    UITool::playJellyEffectA(seekByName("RateBtn"), 2.0f, 0.05f);
}

void UI_Rate::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "CancleBtn") {
        Mgr_Social::getInstance()->rateGame(false, nullptr);
        onTouchKeyBack();
    } else if (name == "RateBtn") {
        // Busy until the answer: neither the back key nor a second tap may
        // close the panel while the bridge holds its callback.
        uiState = UIState::Busy;
        waiting = true;
        Mgr_Social::getInstance()->rateGame(true, whileStacked([this](int result) { onRated(result); }));
    }
}

void UI_Rate::onRated(int result) {
    // Closing may release the panel, so it is kept alive until this method returns.
    engine::RefGuard keep(this);
    waiting = false;
    if (result == RateResult::Rated || result == RateResult::RatedReward) {
        if (StorageData* data = StorageData::getInstance()) data->setRate(true);
    }
    // Idle must come before the close, since the busy state blocks the back key.
    uiState = UIState::Idle;
    onTouchKeyBack();
}

void UI_Rate::onExit() {
    // After an answer, onRated has already cleared the flag and nothing is dropped.
    if (waiting) {
        waiting = false;
        Mgr_Social::getInstance()->dropRateCallback();
    }
    UI_Base::onExit();
}

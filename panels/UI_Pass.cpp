/*
 * Offers to skip the level for gold or a rewarded video, both routes ending in doPass, which hands
 * over to LevelSkip. A purchase holds uiState at Busy while it runs and puts it back to Idle if it
 * fails.
 */
#include "panels/UI_Pass.h"

#include "bridge/Mgr_Ads.h"
#include "panels/LevelSkip.h"
#include "panels/PanelVideo.h"

void UI_Pass::initWidgets() {
    UI_Base::initWidgets();
    LevelSkip::showPrice(infoPanel);
}

void UI_Pass::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ExitBtn") {
        onTouchKeyBack();
    } else if (name == "PassBtn") {
        uiState = UIState::Busy;
        if (LevelSkip::buy()) doPass();
        else uiState = UIState::Idle;
    } else if (name == "VideoBtn") {
        PanelVideo::request(this, AdPlacement::Pass, [this](int result) {
            if (result == VideoResult::Success) doPass();
        });
    }
}

void UI_Pass::onTouchKeyBack() {
    if (isTouchAvailable()) onExitUI("exit");
}

void UI_Pass::doPass() { LevelSkip::pass(this); }

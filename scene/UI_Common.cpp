/*
 * Wraps the base panel's show and hide so that a request that would change nothing visible skips
 * the base's version yet still settles: a repeated show just sets Idle, a repeated hide goes
 * straight to the hide callback.
 */
#include "scene/UI_Common.h"

UI_Common::UI_Common() { onClear(true); }

UI_Common::~UI_Common() = default;

void UI_Common::initWidgets() { UI_Base::initWidgets(); }

void UI_Common::onClear(bool construct) { UI_Base::onClear(construct); }

void UI_Common::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    // Done after the base's callback, so the bar ends hidden whatever that call did to its
    // visibility.
    setVisible(false);
}

void UI_Common::onShowUI(const std::string& name) {
    if (isVisible()) {
        uiState = UIState::Idle;
        return;
    }
    UI_Base::onShowUI(name);
}

void UI_Common::onHideUI(const std::string& name) {
    if (isVisible()) {
        UI_Base::onHideUI(name);
        return;
    }
    onHideUICallback();
}

void UI_Common::onHideUICallback() {
    UI_Base::onHideUICallback();
    setVisible(false);
}

void UI_Common::onUpdateA(float) {}

void UI_Common::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    // The bar's buttons have nothing to open yet.
    if (name == "AddHeartBtn" || name == "AddGoldBtn") return;
}

void UI_Common::showUI(UIFlag) {}

/*
 * Closes the panel once touch is available, storing the hand-back string before the exit starts:
 * "lvl" for "OkBtn", otherwise empty.
 */
#include "home/LackStarUI.h"

void LackStarUI::onTEnd(Widget* widget) {
    if (!widget) return;
    if (widget->getName() == "ExitBtn") onTouchKeyBack();
    else if (widget->getName() == "OkBtn") gotoLevel(true);
}

void LackStarUI::onTouchKeyBack() { gotoLevel(false); }

void LackStarUI::gotoLevel(bool toLevels) {
    if (!isTouchAvailable()) return;
    setHandBack(toLevels ? "lvl" : "");
    onExitUI("exit");
}

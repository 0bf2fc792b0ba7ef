/*
 * Sends the confirm button down the same path as the back key.
 */
#include "home/FlowerRewardUI.h"

void FlowerRewardUI::onTEnd(Widget* widget) {
    if (widget && widget->getName() == "ConfirmBtn") onTouchKeyBack();
}

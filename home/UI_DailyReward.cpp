/*
 * Resets the count when the panel is cleared, closes it on "ExitBtn", and gives day touches their
 * feedback without any action.
 */
#include "home/UI_DailyReward.h"

#include "scene/UITool.h"

void UI_DailyReward::onClear(bool construct) {
    UI_Base::onClear(construct);
    count = 0;
}

void UI_DailyReward::onTEnd(Widget* widget) {
    if (widget && widget->getName() == "ExitBtn") onTouchKeyBack();
}

void UI_DailyReward::onDayTouch(engine::Ref* sender, TouchEventType event) {
    UITool::onMenuTouch(dynamic_cast<engine::Node*>(sender), event, nullptr);
}

/*
 * Adds only the confirm button's handling to the base panel; opening, closing and the back key
 * come from UI_Base.
 */
#pragma once

#include <string>

#include "scene/UI_Base.h"

// A flower's reward notice; "ConfirmBtn" closes it.
class FlowerRewardUI : public UI_Base {
public:
    static FlowerRewardUI* create(const std::string& name) { return createPanel<FlowerRewardUI>(name); }

    void onTEnd(Widget* widget) override;
    void doSpeed(int) {}

protected:
    friend class UI_Base;
    FlowerRewardUI() = default;
};

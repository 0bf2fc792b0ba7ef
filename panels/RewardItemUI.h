#pragma once

#include <string>

#include "panels/NewItemUI.h"

// A booster gift: shown as a new item, and three of it are granted as it opens.
class RewardItemUI : public NewItemUI {
public:
    static RewardItemUI* create(const std::string& name) { return createPanel<RewardItemUI>(name); }

    void onEnterTransitionCallback() override;

protected:
    friend class UI_Base;
    RewardItemUI() = default;
};

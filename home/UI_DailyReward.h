#pragma once

#include <string>
#include <vector>

#include "storage/JsonTool.h"
#include "scene/UI_Base.h"

// The daily reward panel: its days and rewards are not filled in yet, so it
// only gives touch feedback and closes.
class UI_DailyReward : public UI_Base {
public:
    static UI_DailyReward* create(const std::string& name) { return createPanel<UI_DailyReward>(name); }

    void onClear(bool construct) override;
    void onTEnd(Widget* widget) override;

    void getReward(bool) { onTouchKeyBack(); }
    void onDayTouch(engine::Ref* sender, TouchEventType event);
    void initDay() {}
    void updateReward() {}
    void updateDay() {}
    void initRewardInfo() {}

    int getCount() const { return count; }

protected:
    friend class UI_Base;
    UI_DailyReward() = default;

private:
    int count = 0;
    rapidjson::Document rewardDoc;
    std::vector<engine::Node*> days;
};

#pragma once

#include <string>

#include "storage/JsonTool.h"
#include "scene/UI_Base.h"

// The online-time reward: amounts scale with the player's level band.
class UI_Online : public UI_Base {
public:
    static UI_Online* create(const std::string& name) { return createPanel<UI_Online>(name); }

    void initWidgets() override;
    void onClear(bool construct) override;
    void onTEnd(Widget* widget) override;
    void onUpdateA(float) override {}

    // n scaled by the player's band: x3 for bands 1-3, x2 for 4-5, x1.5 for 6.
    static int getAmount(int n, int band);
    int getAmount(int n) const;
    // Grants one reward drawn from entry `index` of the reward document.
    void randomOnlineReward(int index);
    void updateOnlineReward(bool) {}
    void getOnlineReward(bool) {}

    rapidjson::Document& getRewardDoc() { return rewardDoc; }

protected:
    friend class UI_Base;
    UI_Online() = default;

private:
    engine::Node* timerText = nullptr;
    engine::Node* getBtn = nullptr;
    engine::Node* videoBtn = nullptr;
    int shown = 0;
    int taken = 0;
    rapidjson::Document rewardDoc;
};

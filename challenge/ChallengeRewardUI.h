#pragma once

#include <string>
#include <vector>

#include "scene/UI_Base.h"
#include "storage/Item.h"

// The challenge ladder's reward box, opened by the map after the second,
// fourth and fifth won stage: Gold and boosters in a row, granted once when
// taken, doubled after a watched video.
class ChallengeRewardUI : public UI_Base {
public:
    static ChallengeRewardUI* create(const std::string& name) { return createPanel<ChallengeRewardUI>(name); }
    ~ChallengeRewardUI() override;

    void initWidgets() override;
    void onEnterTransitionCallback() override;
    void onEnterUICallback() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    void randomReward(int stage);
    void getReward(bool doubled);
    void updateItemNode();

    const std::vector<Item>& getRewards() const { return rewards; }

protected:
    friend class UI_Base;
    ChallengeRewardUI() = default;

private:
    std::vector<Item> rewards;
    // A video answer arriving after a plain grant must not grant again.
    bool granted = false;
};

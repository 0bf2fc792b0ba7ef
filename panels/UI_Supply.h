#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "scene/UI_Base.h"
#include "storage/Item.h"
#include "storage/ItemID.h"

// The in-level screen's timed supply box ("UISupply"): a rewarded video
// opens it; it holds some Gold and one booster, and the box timer starts
// again the moment it opens. Once opened, leaving by "ReceiveBtn" or the
// back key grants what was drawn.
class UI_Supply : public UI_Base {
public:
    static UI_Supply* create(const std::string& name) { return createPanel<UI_Supply>(name); }
    ~UI_Supply() override;

    // The draws for r = rand() / 2^31 (0 <= r < 1).
    static int goldFor(double r);
    static ItemID boosterFor(double r);

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    void openBox();
    void showReward(float dt);
    void getSupply();

    const std::vector<Item>& getRewards() const { return rewards; }
    engine::Node* getSupplyBox() const { return supplyBox; }

protected:
    friend class UI_Base;
    UI_Supply() = default;

private:
    void onVideo(int answer);

    int shownRewards = 0;
    engine::Node* watchBtn = nullptr;
    engine::Node* receiveBtn = nullptr;
    engine::Node* exitBtn = nullptr;
    engine::Node* supplyBox = nullptr;
    engine::Node* rewardsNode = nullptr;
    std::vector<Item> rewards;
    engine::Vec2 rewardOrigin;
};

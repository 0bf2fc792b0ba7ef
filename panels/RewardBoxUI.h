#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "scene/UI_Base.h"
#include "storage/Item.h"

namespace engine::skeletal {
class ArmatureDisplay;
class EventObject;
} // namespace engine::skeletal

// The reward box ("UIRewardBox") of the daily task's stages (kinds 0 to 2)
// and the star-reward ladder (kind 3): the box falls, opens, its Gold and
// boosters jump out, and they are granted once, doubled after a watched
// video. The back key is ignored.
class RewardBoxUI : public UI_Base {
public:
    static RewardBoxUI* create(const std::string& name) { return createPanel<RewardBoxUI>(name); }
    ~RewardBoxUI() override;

    // Rewards of a kind (Gold and n - 1 boosters); 0 for an unknown kind.
    static int rewardCount(int kind);
    // The Gold of a kind for r = rand() / 2^31 (0 <= r < 1); 0 for an unknown kind.
    static int goldFor(int kind, double r);
    static std::string armatureOf(int kind);
    // Up to three distinct boosters (Undo, Refresh, Hint shuffled), one of each.
    static std::vector<Item> drawBoosters(int count);

    void initWidgets() override;
    void onEnterTransitionCallback() override;
    void onEnterUICallback() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;
    void onExit() override;

    void initBox();
    void randomReward(int n);
    void boxAnimListener(engine::skeletal::EventObject* event);
    void showReward(float dt);
    void showBtn();
    void updateItemNode();
    void getReward(bool doubled);

    int getKind() const { return kind; }
    const std::vector<Item>& getRewards() const { return rewards; }
    engine::skeletal::ArmatureDisplay* getBox() const { return box; }
    const engine::Vec2& getRewardTarget() const { return rewardTarget; }

protected:
    friend class UI_Base;
    RewardBoxUI() = default;

private:
    void removeBox();

    engine::skeletal::ArmatureDisplay* box = nullptr;
    engine::Node* receiveBtn = nullptr;
    engine::Node* videoBtn = nullptr;
    engine::Vec2 rewardTarget;
    engine::Vec2 rewardStart;
    std::vector<Item> rewards;
    int shownRewards = 0;
    int kind = -1;
    // Set by the first grant: a second tap, or a video answer arriving after
    // the receive button, must not grant again.
    bool granted = false;
};

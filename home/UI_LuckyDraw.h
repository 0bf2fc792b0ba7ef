#pragma once

#include <string>

#include "scene/UI_Base.h"
#include "storage/Item.h"

namespace zone {
struct Lucky;
}

// The lucky wheel ("UILucky"): eight slots 45 degrees apart on "SpinPanel",
// six prizes, an upgrade slot (6) that raises three prizes to multiplier 6
// and a slot (7) that only pulses. Six spins a period, the first two free,
// the others each after a watched video; a landing on 6 or 7 does not use
// the spin up. The record is worked on in place and saved as the panel
// leaves the scene.
class UI_LuckyDraw : public UI_Base {
public:
    static constexpr int kPrizes = 6;
    static constexpr int kUpgradeSlot = 6;
    static constexpr int kPulseSlot = 7;
    static constexpr int kSpins = 6;
    static constexpr float kSpinTime = 3.0f;
    static constexpr float kRestTime = 0.3f;
    static constexpr const char* kLightFile = "prefabs/LuckyLight.csb";
    static constexpr const char* kLampsFile = "prefabs/LuckyLightA.csb";
    static constexpr const char* kItemFile = "prefabs/ItemInfoA.csb";

    static UI_LuckyDraw* create(const std::string& name) { return createPanel<UI_LuckyDraw>(name); }
    ~UI_LuckyDraw() override;

    // A record the panel can spin on: spins left 0 to 6, one slot from 0 to
    // 7 for each spin and a multiplier for each prize.
    static bool isUsable(const zone::Lucky& record);

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;
    void onUpdateA(float dt) override;
    void onExit() override;

    void updateReward(int slot, const Item& item, int mul);
    void updateSpin(zone::Lucky* record);
    void doSpin();
    void getReward(int slot);
    void doUpgrade();
    void playAnim(const std::string& name);

    engine::Node* getSpinPanel() const { return spinPanel; }
    engine::Node* getSpinBtn() const { return spinBtn; }

protected:
    friend class UI_Base;
    UI_LuckyDraw() = default;

private:
    // The landing of the spin made with `spin` + 1 spins left on `slot`.
    void land(int slot, int spin);
    // A new prize slot for the spin, after a landing that did not count.
    void redraw(int spin);
    engine::Node* slotNode(int slot) const;
    engine::Node* addLight(int slot, int z);

    engine::Node* spinPanel = nullptr;
    engine::Node* spinBtn = nullptr;
    Item reward;
    zone::Lucky* lucky = nullptr;
};

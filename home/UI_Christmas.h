#pragma once

#include <string>

#include "scene/UI_Base.h"

namespace engine::skeletal {
class ArmatureDisplay;
}
namespace zone {
struct ChristmasEvent;
}

// The seasonal event: a free box once a period and two level-count rewards
// (an event background and an event tile set), with a finger on the next
// thing to take.
class UI_Christmas : public UI_Base {
public:
    static UI_Christmas* create(const std::string& name) { return createPanel<UI_Christmas>(name); }
    ~UI_Christmas() override;

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;
    void onUpdateA(float dt) override;
    void onExit() override;

    void updateFree();
    void updateReward(int index);
    void updateFinger();
    void initFinger();

    // The "Info" text of a reward for its record: levels still to go, taken,
    // or ready to take.
    static std::string rewardText(int state, int target, int amount);

    engine::skeletal::ArmatureDisplay* getFinger() const { return finger; }

protected:
    friend class UI_Base;
    UI_Christmas() = default;

private:
    void dropFinger();
    void takeReward(int index);

    engine::Node* timerText = nullptr;
    engine::Node* boxImg = nullptr;
    engine::skeletal::ArmatureDisplay* finger = nullptr;
    zone::ChristmasEvent* record = nullptr;
};

#pragma once

#include "scene/UI_Base.h"
#include "storage/ItemID.h"

namespace engine::skeletal {
class ArmatureDisplay;
}

// The booster offer for a booster the player has none of: bundles of 1, 5
// and 10 for Gold, and while the booster's free uses last, one for a video.
// It is opened with the booster's id as its data (3 Undo, 4 Refresh,
// 5 Hint); with anything else it closes at once.
class UI_Prop : public UI_Base {
public:
    static UI_Prop* create(const std::string& name) { return createPanel<UI_Prop>(name); }
    ~UI_Prop() override;

    void initWidgets() override;
    void onEnterTransitionCallback() override;
    using UI_Base::onExitUI;
    void onExitUI(const std::string& name) override;
    void onTEnd(Widget* widget) override;

    // Gold for a bundle of n: 540 for 5, 960 for 10, else 120.
    static int countPrice(int n);
    // 3, 4 or 5 from the whole text; -1 for anything else.
    static int readItemId(const std::string& data);
    // Grants n of the booster, then leaves opening the items-received panel.
    void showGood(int n);
    // The free row replaces the middle bundle while a free use and a video are there.
    void updateGood();

    // The booster offered; -1 until a valid id is read.
    int getItemId() const { return itemId; }

protected:
    friend class UI_Base;
    UI_Prop() = default;

private:

    int itemId = -1;
    engine::skeletal::ArmatureDisplay* tutorial = nullptr;
    engine::Node* goodFree = nullptr;
    engine::Node* goodOne = nullptr;
};

#pragma once

#include <string>

namespace engine {
class Node;
namespace ui {
class Widget;
}
} // namespace engine

namespace zone {
struct StarReward;
}

class UI_Base;

// What both star panels share: a stage drawn into its cell, and the claim
// that grants it by its type.
class StarRewardCell {
public:
    // The dim picture of a stage not yet reached, a plain file.
    static constexpr const char* kLockedPicture = "res/starStageLocked.png";
    static constexpr int kPopupZ = 1001;
    static constexpr int kGetItemZ = 1005;
    static constexpr int kGoldSource = 10;

    StarRewardCell() = delete;

    // Draws the stage into the cell's "Panel"; the cell's "ReceiveBtn"
    // (tagged with the stage), or none when the cell lacks one.
    static engine::ui::Widget* draw(engine::Node* cell, const zone::StarReward& stage);
    // Claims the stage and grants it above `panel`; none, granting nothing,
    // when the stage is not claimable (already claimed, or outside the ladder).
    static const zone::StarReward* claim(UI_Base* panel, int index);
};

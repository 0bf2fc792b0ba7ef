#pragma once

#include <string>

#include "scene/UI_Base.h"

namespace engine::ui {
class ImageView;
class ScrollView;
} // namespace engine::ui

// The home screen's Star tab: the whole star-reward ladder in a tall scroll
// view beside a progress bar, each stage a cell with its reward and a claim
// button. Cells are built two a frame, starting at the end of the ladder
// nearer the stage now collecting.
class UI_Star : public UI_Base {
public:
    static constexpr const char* kCellFile = "prefabs/StarReward.csb";
    static constexpr const char* kCellFileB = "prefabs/StarRewardB.csb";
    static constexpr float kBarHeight = 19200;
    static constexpr float kInnerHeight = 19600;

    static UI_Star* create(const std::string& name) { return createPanel<UI_Star>(name); }

    void initWidgets() override;
    void onUpdate(float dt) override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;
    void onEnterUICallback() override;
    void onEnter() override;

    // Scrolls the view to the stage (-1: the one now collecting); 1 when the
    // cells are best built upward from the first stage, -1 downward from the last.
    int scrollTo(float seconds, int stage);
    void updateReward(int stage, bool first);
    void onReceiveTouch(engine::Ref* sender, TouchEventType event);

    // The part of the bar's full height filled at this star total, 0..1.
    static float barFraction(int stars);

    engine::ui::ImageView* getBar() const { return barImg; }
    engine::ui::ScrollView* getViewPanel() const { return viewPanel; }
    int getBuildDir() const { return buildDir; }

protected:
    friend class UI_Base;
    UI_Star() = default;

private:
    engine::ui::ImageView* barImg = nullptr;
    engine::ui::ScrollView* viewPanel = nullptr;
    int cellCount = 0;
    int cellCursor = 0;
    int buildDir = 0;
};

#pragma once

#include <string>

#include "scene/UI_Base.h"

namespace engine {
class ProgressTimer;
namespace skeletal {
class ArmatureDisplay;
}
namespace ui {
class ImageView;
class ListView;
class Text;
} // namespace ui
} // namespace engine

// The home screen's Level tab: the button that starts the unlocked level,
// the gold, the settings button and the side icons of the lucky wheel, the
// daily tasks and the seasonal event, each with its countdown. It opens the
// wheel and the task panel by itself once per renewal of their records, one
// popup at a time, and looks again 0.5 s after each popup closes.
class UI_Level : public UI_Base {
public:
    static constexpr const char* kMarkerFile = "prefabs/Marker.csb";
    static constexpr const char* kTimerFile = "prefabs/TimerNode.csb";
    static constexpr int kPopupZ = 1001;
    static constexpr float kDelay = 0.5f;

    static UI_Level* create(const std::string& name) { return createPanel<UI_Level>(name); }
    ~UI_Level() override;

    using UI_Base::onShowUI;
    void initWidgets() override;
    void onClear(bool construct) override;
    void onEnterTransitionCallback() override;
    void onEnterUICallback() override;
    void onShowUI(const UiIntent& intent) override;
    void onShowUICallback() override;
    void onUpdateA(float dt) override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    void initLucky();
    void initTask();
    void initChristmas();
    void popUI(UIFlag flag, int zOrder);
    void onMenuTouch(engine::Ref* sender, TouchEventType event);
    void gotoGame(int level);
    void autoPopupUI(float dt);

    engine::ui::Text* getGoldText() const { return goldText; }
    engine::ui::ImageView* getLuckyIcon() const { return luckyIcon; }
    engine::ui::Text* getLuckyTimeText() const { return luckyTimeText; }
    engine::ui::Text* getLuckyCountText() const { return luckyCountText; }
    engine::ui::ImageView* getTaskIcon() const { return taskIcon; }
    engine::ui::Text* getTaskTimeText() const { return taskTimeText; }
    engine::Node* getTaskMarker() const { return taskMarker; }
    engine::ProgressTimer* getTaskProgress() const { return taskProgress; }
    engine::ui::ListView* getLeftList() const { return leftList; }
    engine::ui::ListView* getRightList() const { return rightList; }

protected:
    friend class UI_Base;
    UI_Level() { onClear(true); }

private:
    // The side icon of a panel's flag: touch-enabled, tagged, with
    // onMenuTouch bound.
    void hookIcon(Widget* icon, UIFlag flag);
    void removeLucky();
    void removeTask();
    void removeChristmas();

    engine::ui::Text* goldText = nullptr;
    engine::ui::ImageView* luckyIcon = nullptr;
    engine::ui::Text* luckyTimeText = nullptr;
    engine::ui::Text* luckyCountText = nullptr;
    engine::ui::ImageView* taskIcon = nullptr;
    engine::ui::Text* taskTimeText = nullptr;
    engine::Node* taskMarker = nullptr;
    engine::ProgressTimer* taskProgress = nullptr;
    Widget* christmasIcon = nullptr;
    engine::ui::Text* christmasTimeText = nullptr;
    engine::skeletal::ArmatureDisplay* christmasArmature = nullptr;
    engine::ui::ListView* leftList = nullptr;
    engine::ui::ListView* rightList = nullptr;
};

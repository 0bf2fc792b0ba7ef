#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "scene/UI_Base.h"

namespace engine {
class ProgressTimer;
namespace skeletal {
class ArmatureDisplay;
}
namespace ui {
class ImageView;
class ListView;
class LoadingBar;
} // namespace ui
} // namespace engine

// The panel of a won level. It plays the win out while it takes no taps:
// the stars one by one (each added to the star total and the star-reward
// ladder), then the daily task's gain flying in and filling the task ring,
// the daily task panel when a stage filled, last the rate prompt. Then it
// shows the level gold, which a video multiplies, and leads on to the next
// level or the home screen. The gold is granted once, whichever way out.
class UI_Success : public UI_Base {
public:
    static constexpr const char* kStarBtnFile = "prefabs/StarBtn.csb";
    static constexpr const char* kTaskGoalFile = "prefabs/TaskGoal.csb";
    static constexpr const char* kMarkerFile = "prefabs/Marker.csb";
    static constexpr const char* kTimerFile = "prefabs/TimerNode.csb";
    static constexpr int kGoldPerStar = 5;
    static constexpr int kTaskItemTag = 37;

    // Success states.
    enum : int { Entering = 0, Stars = 1, TaskGain = 2, TaskRing = 3, TaskPanel = 5, Passing = 6, Done = 8 };

    static UI_Success* create(const std::string& name);
    ~UI_Success() override;

    // The whole percent of a rand() value (0 to 99, in single precision, so
    // the largest values round up to 100) and the video multiplier it draws.
    static int drawPercent(int randValue);
    static int multipleFor(int percent);
    // What a win brings to the daily task of set `taskId`.
    static int taskGainFor(int taskId, int stars, int score, bool usedProp);

    using UI_Base::onExitUI;
    using UI_Base::onShowUI;
    void initWidgets() override;
    void onEnterUICallback() override;
    void onExitUI(const std::string& name) override;
    void onShowUI(const UiIntent& intent) override;
    void onUpdate(float dt) override;
    void onUpdateA(float dt) override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    void setSucState(int state);
    void startStarEffect(float dt);
    void tipComplete();
    void updateStarReward();
    void initTask();
    void statsTask();
    void gotoGame(bool doubled);
    void gotoMap(bool flag);
    // Pushes the panel above this one, which stays beneath as its parent;
    // false when nothing was opened.
    bool popUI(UIFlag flag, int zOrder);
    void onMenuTouch(engine::Ref* sender, TouchEventType type);

    // Kept for callers that do not exist yet.
    void updateGold();
    void removeTask();

    int getSucState() const { return sucState; }
    int getGold() const { return gold; }
    int getMultiple() const { return multiple; }
    int getTaskGain() const { return taskGain; }
    bool isNextToMap() const { return nextToMap; }
    bool isStageFilled() const { return stageFilled; }
    const engine::Vec2& getStarOrigin() const { return starOrigin; }
    const std::vector<engine::RefPtr<engine::skeletal::ArmatureDisplay>>& getStarEffects() const {
        return starEffects;
    }
    engine::skeletal::ArmatureDisplay* getFinger() const { return finger.get(); }
    engine::ui::ImageView* getTaskItem() const { return taskItem; }
    engine::ProgressTimer* getTaskProgress() const { return taskProgress; }

protected:
    friend class UI_Base;
    UI_Success() = default;

private:
    // Grants the level gold unless it was granted already.
    void grantGold();
    void finish();

    engine::Node* starBtn = nullptr;
    engine::Node* starMarkerText = nullptr;
    int sucState = Entering;
    std::vector<engine::RefPtr<engine::skeletal::ArmatureDisplay>> starEffects;
    int starCount = 0;
    engine::Vec2 starOrigin;
    engine::Node* goldText = nullptr;
    engine::Node* starTargetText = nullptr;
    engine::ui::LoadingBar* starBar = nullptr;
    int gold = 0;
    int multiple = 0;
    engine::Node* videoBtn = nullptr;
    engine::Node* nextBtn = nullptr;
    engine::RefPtr<engine::skeletal::ArmatureDisplay> finger;
    engine::ui::ImageView* taskItem = nullptr;
    engine::Node* taskTimerText = nullptr;
    engine::Node* taskMarker = nullptr;
    engine::ProgressTimer* taskProgress = nullptr;
    engine::ui::ListView* listView = nullptr;
    bool stageFilled = false;
    int taskGain = 0;
    bool nextToMap = false;
    bool goldGranted = false;
};

#pragma once

#include <string>
#include <vector>

#include "scene/UI_Base.h"

namespace engine {
namespace skeletal {
class ArmatureDisplay;
}
namespace ui {
class Text;
}
} // namespace engine

// The day's task ("UITask"): its name and what is left of the current
// stage, a bar over the whole task and one box per stage where that stage
// ends on the bar. "OperaBtn" opens the reward box of the first complete
// stage, or closes the panel when there is none; the panel closes itself once
// every stage reward is taken.
class UI_Task : public UI_Base {
public:
    static constexpr const char* kLightFile = "prefabs/LightB.csb";
    static constexpr int kPopupZ = 1001;
    static constexpr float kExitDelay = 0.3f;
    // The boxes stand along the bar from x 120 to 614, at y 450 of "InfoPanel".
    static constexpr int kBarLeft = 120;
    static constexpr int kBarLength = 494;
    static constexpr float kBoxY = 450;

    static UI_Task* create(const std::string& name) { return createPanel<UI_Task>(name); }
    ~UI_Task() override;

    // Where the box of a stage ends on the bar, for its cumulative target.
    static int boxX(long long cumulative, long long target);

    using UI_Base::onShowUI;
    void initWidgets() override;
    void onShowUI(const UiIntent& intent) override;
    void onEnterUICallback() override;
    void onUpdateA(float dt) override;
    void onTEnd(Widget* widget) override;
    void onExit() override;

    void updateBox(int stage);
    void updateOperaText();
    void getCompletedTask() {}

    const std::vector<engine::skeletal::ArmatureDisplay*>& getBoxes() const { return boxes; }
    engine::ui::Text* getOperaText() const { return operaText; }
    engine::ui::Text* getTimerText() const { return timerText; }

protected:
    friend class UI_Base;
    UI_Task() = default;

private:
    void removeBoxes();

    engine::ui::Text* timerText = nullptr;
    engine::Node* operaBtn = nullptr;
    engine::ui::Text* operaText = nullptr;
    // One per stage, in stage order; none where the stage has no armature.
    std::vector<engine::skeletal::ArmatureDisplay*> boxes;
};

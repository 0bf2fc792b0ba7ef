#pragma once

#include <string>

#include "scene/UI_Base.h"

namespace engine::ui {
class Button;
}

// The pause panel over the in-level screen: music and sound switches, the
// themes, a restart, the home screen, or back to play. The level keeps its
// state underneath.
class UI_Pause : public UI_Base {
public:
    static UI_Pause* create(const std::string& name) { return createPanel<UI_Pause>(name); }

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    // Bright when the saved setting is on, dimmed when off.
    void updateMusic();
    void updateSound();

    engine::ui::Button* getMusicBtn() const { return musicBtn; }
    engine::ui::Button* getSoundBtn() const { return soundBtn; }

protected:
    friend class UI_Base;
    UI_Pause() = default;

private:
    engine::ui::Button* musicBtn = nullptr;
    engine::ui::Button* soundBtn = nullptr;
};

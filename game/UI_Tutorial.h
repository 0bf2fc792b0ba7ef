#pragma once

#include <string>

#include "scene/UI_Base.h"

namespace engine::skeletal {
class ArmatureDisplay;
}

// A short clip that teaches one rule, with a confirm button under it. Over
// the in-level screen, closing it starts play.
class UI_Tutorial : public UI_Base {
public:
    static constexpr const char* kArmature = "Tutorial";

    static UI_Tutorial* create(const std::string& name) { return createPanel<UI_Tutorial>(name); }
    ~UI_Tutorial() override;

    void initWidgets() override;
    void onEnterUI(const std::string& name) override;
    void onExitUICallback() override;
    void onTEnd(Widget* widget) override;

    engine::skeletal::ArmatureDisplay* getTutorial() const { return tutorial; }

protected:
    friend class UI_Base;
    UI_Tutorial() = default;

private:
    engine::skeletal::ArmatureDisplay* tutorial = nullptr;
};

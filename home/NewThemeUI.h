#pragma once

#include <string>

#include "scene/UI_Base.h"

// The notice of a theme just earned: its picture and the reward sound.
class NewThemeUI : public UI_Base {
public:
    static NewThemeUI* create(const std::string& name) { return createPanel<NewThemeUI>(name); }

    void initWidgets() override;
    void onEnterTransitionCallback() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

protected:
    friend class UI_Base;
    NewThemeUI() = default;
};

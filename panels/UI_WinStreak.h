#pragma once

#include <string>

#include "scene/UI_Base.h"

// The win-streak reward: a tap anywhere on it, or the back key, sends the
// streak's bee off with its reward and closes it.
class UI_WinStreak : public UI_Base {
public:
    static UI_WinStreak* create(const std::string& name) { return createPanel<UI_WinStreak>(name); }

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

protected:
    friend class UI_Base;
    UI_WinStreak() = default;
};

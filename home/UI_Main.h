#pragma once

#include <string>

#include "scene/UI_Base.h"

// The start screen: a tap anywhere starts level 1 for a new player, or
// opens the home screen.
class UI_Main : public UI_Base {
public:
    static UI_Main* create(const std::string& name) { return createPanel<UI_Main>(name); }

    void onEnterUICallback() override;
    void onTouchKeyBack() override;
    void onTEnd(Widget* widget) override;

    // Where a start goes: the in-level screen for a new player, else home.
    static UIFlag startTarget(int unlockedLevel);

protected:
    friend class UI_Base;
    UI_Main() = default;

private:
    void start();
};

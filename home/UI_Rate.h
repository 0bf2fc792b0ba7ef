#pragma once

#include <string>

#include "scene/UI_Base.h"

// The rate prompt: "RateBtn" opens the store page and waits, busy, for the
// social bridge to judge the return to the game; "CancleBtn" declines.
class UI_Rate : public UI_Base {
public:
    static UI_Rate* create(const std::string& name) { return createPanel<UI_Rate>(name); }

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    // Leaving while the answer is still out drops it from the bridge.
    void onExit() override;

    bool isWaiting() const { return waiting; }

protected:
    friend class UI_Base;
    UI_Rate() = default;

private:
    void onRated(int result);

    bool waiting = false;
};

#pragma once

#include <string>

#include "scene/UI_Base.h"

// Not enough stars for a flower: "OkBtn" sends the player to the levels
// (the garden beneath closes in turn), "ExitBtn" or the back key just closes.
class LackStarUI : public UI_Base {
public:
    static LackStarUI* create(const std::string& name) { return createPanel<LackStarUI>(name); }

    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;
    void gotoLevel(bool toLevels);

protected:
    friend class UI_Base;
    LackStarUI() = default;
};

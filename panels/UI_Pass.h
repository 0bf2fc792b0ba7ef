#pragma once

#include <string>

#include "scene/UI_Base.h"

// The skip-level panel of the in-level screen's pass button: the level
// counts as won for gold or a watched video, and the screen beneath starts
// the next one when this panel has gone.
class UI_Pass : public UI_Base {
public:
    static constexpr int kPassPrice = 500;

    static UI_Pass* create(const std::string& name) { return createPanel<UI_Pass>(name); }

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    // Records the skip, hands "next" back and exits.
    void doPass();

protected:
    friend class UI_Base;
    UI_Pass() = default;
};

#pragma once

#include "scene/UI_Base.h"

// The extra-slot offer over the in-level screen: one more tray slot for the
// rest of the level, for 200 Gold or a video. Taking it hands "add_grid"
// back to the screen, which adds the slot.
class AddGridUI : public UI_Base {
public:
    static constexpr int kPrice = 200;

    static AddGridUI* create(const std::string& name) { return createPanel<AddGridUI>(name); }

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    void useAddGrid(bool yes);

protected:
    friend class UI_Base;
    AddGridUI() = default;
};

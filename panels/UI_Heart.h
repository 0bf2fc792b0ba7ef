#pragma once

#include <string>

#include "scene/UI_Base.h"

// Lives refill offer; its refill and video buttons grant nothing yet.
class UI_Heart : public UI_Base {
public:
    static constexpr int kPrice = 200;

    static UI_Heart* create(const std::string& name) { return createPanel<UI_Heart>(name); }

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    void onUpdateA(float) override {}

    // Leaves, opening the items-received panel.
    void showGetUI();

    int getPrice() const { return price; }

protected:
    friend class UI_Base;
    UI_Heart() = default;

private:
    int price = kPrice;
    engine::Node* heartTimer = nullptr;
};

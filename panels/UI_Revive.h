#pragma once

#include "scene/UI_Base.h"

// The revive offer, opened over the in-level screen when the tray is full:
// a revive for Gold (100, and 50 more for each revive of the level so far)
// or for a video. Declining loses the level.
class UI_Revive : public UI_Base {
public:
    static UI_Revive* create(const std::string& name) { return createPanel<UI_Revive>(name); }

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    // Leaves, then the level goes on (true) or is lost.
    void doRevive(bool revive, bool byVideo);
    // 100 + 50 x the revives counted for the level.
    static int priceFor(int revives);
    int getPrice() const { return price; }

protected:
    friend class UI_Base;
    UI_Revive() = default;

private:
    int price = 100;
};

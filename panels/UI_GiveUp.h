#pragma once

#include <string>

#include "scene/UI_Base.h"

// Confirms giving up a level: "PlayOnBtn" goes back to play, "GiveUpBtn" or
// the back key loses the level.
class UI_GiveUp : public UI_Base {
public:
    static UI_GiveUp* create(const std::string& name) { return createPanel<UI_GiveUp>(name); }

    void initWidgets() override;
    void onEnterUICallback() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    void giveUp(bool confirm);
    void flyAway();

protected:
    friend class UI_Base;
    UI_GiveUp() = default;

private:
    engine::Node* loseHeart = nullptr;
};

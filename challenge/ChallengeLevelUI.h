#pragma once

#include <string>

#include "scene/UI_Base.h"

// The challenge stage's targets and number over the map; its play button
// changes scene to the board (after an interstitial from the second stage on).
class ChallengeLevelUI : public UI_Base {
public:
    static ChallengeLevelUI* create(const std::string& name) { return createPanel<ChallengeLevelUI>(name); }

    void initWidgets() override;
    void onEnterTransitionCallback() override;
    void onEnterUICallback() override;
    void onTEnd(Widget* widget) override;

protected:
    friend class UI_Base;
    ChallengeLevelUI() = default;
};

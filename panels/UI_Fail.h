#pragma once

#include <string>

#include "scene/UI_Base.h"

// The panel over the in-level screen when a level is lost (after the revive
// was declined): replay, leave for the home screen, or skip the level for
// gold. Replay and exit wait for the interstitial answer, which the bridge
// gives at once.
class UI_Fail : public UI_Base {
public:
    static constexpr int kPassPrice = 500;

    static UI_Fail* create(const std::string& name) { return createPanel<UI_Fail>(name); }

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    // Exit clip, the main music back, then the same level again or the home screen.
    void retryGame(bool replay);

protected:
    friend class UI_Base;
    UI_Fail() = default;

private:
    void askThenRetry(bool replay);
};

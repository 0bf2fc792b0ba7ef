#pragma once

#include <string>

#include "scene/UI_Base.h"

// The challenge loss panel: replay the stage or leave for the home screen.
class ChallengeFailUI : public UI_Base {
public:
    static ChallengeFailUI* create(const std::string& name) { return createPanel<ChallengeFailUI>(name); }

    void initWidgets() override;
    void onEnterUICallback() override;
    void onTEnd(Widget* widget) override;

protected:
    friend class UI_Base;
    ChallengeFailUI() = default;
};

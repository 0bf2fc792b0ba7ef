#pragma once

#include <string>

#include "scene/UI_Base.h"

// The start banner over the challenge board; play begins when it leaves.
class ChallengeStartUI : public UI_Base {
public:
    static ChallengeStartUI* create(const std::string& name) { return createPanel<ChallengeStartUI>(name); }

    void initWidgets() override;
    void onEnterUICallback() override;

protected:
    friend class UI_Base;
    ChallengeStartUI() = default;
};

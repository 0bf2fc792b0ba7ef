#pragma once

#include <string>

#include "scene/UI_Base.h"

namespace engine::skeletal {
class ArmatureDisplay;
class EventObject;
} // namespace engine::skeletal

// The challenge win clip: when it ends the stage counts as won and the scene
// changes home. The back key is ignored, so the clip always reaches its end.
class ChallengeSucUI : public UI_Base {
public:
    static ChallengeSucUI* create(const std::string& name) { return createPanel<ChallengeSucUI>(name); }

    void initWidgets() override;
    void onEnterUICallback() override;
    void onTouchKeyBack() override;
    void onExit() override;

    void animationListener(engine::skeletal::EventObject* event);

    engine::skeletal::ArmatureDisplay* getWinArmature() const { return winArmature; }

protected:
    friend class UI_Base;
    ChallengeSucUI() = default;

private:
    void removeArmature();

    engine::skeletal::ArmatureDisplay* winArmature = nullptr;
};

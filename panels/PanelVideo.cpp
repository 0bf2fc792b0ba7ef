#include "panels/PanelVideo.h"

#include "bridge/Mgr_Ads.h"
#include "platform/base/Ref.h"
#include "scene/Mgr_Scene.h"
#include "scene/UI_Base.h"

void PanelVideo::request(UI_Base* panel, const std::string& placement, Answer answer) {
    if (!panel) return;
    // Held until the answer, so a late one never reaches a freed panel.
    engine::RefPtr<UI_Base> held(panel);
    Mgr_Ads::getInstance()->showRewardedVideo(placement, [held, answer = std::move(answer)](int result) {
        const Mgr_Scene* scenes = Mgr_Scene::getInstance();
        if (!scenes || !scenes->isStacked(held.get()) || held->getUIState() == UIState::Exit) return;
        engine::RefGuard keep(held.get());
        if (answer) answer(result);
    });
}

/*
 * Offers exit and replay after a lost challenge, each behind an interstitial.
 */
#include "challenge/ChallengeFailUI.h"

#include <string>

#include "bridge/Mgr_Ads.h"
#include "scene/Mgr_Scene.h"

void ChallengeFailUI::initWidgets() { UI_Base::initWidgets(); }

void ChallengeFailUI::onEnterUICallback() { UI_Base::onEnterUICallback(); }

void ChallengeFailUI::onTEnd(Widget* widget) {
    UI_Base::onTEnd(widget);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ExitBtn") {
        Mgr_Ads::getInstance()->showInterstitialAds(1, [](int) {
            if (Mgr_Scene* scenes = Mgr_Scene::getInstance())
                scenes->changeUI(uiflag::Load, uiflag::ChallengeGame, uiflag::Farm);
        });
    } else if (name == "ReplayBtn") {
        // This callback uses the panel itself, so it goes through whileStacked; the exit callback
        // holds no pointer to the panel and needs no such wrapper.
        Mgr_Ads::getInstance()->showInterstitialAds(1, whileStacked([this](int) { onTouchKeyBack(); }));
    }
}

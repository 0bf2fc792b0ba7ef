/*
 * Fills in the picture named by the intent's data and plays the reward sound in the
 * enter-transition callback. The button and the back key share one exit, which waits until touch
 * is available.
 */
#include "home/NewThemeUI.h"

#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"

void NewThemeUI::initWidgets() { UI_Base::initWidgets(); }

void NewThemeUI::onEnterTransitionCallback() {
    UI_Base::onEnterTransitionCallback();
    const std::string& icon = fromUiIntent.data;
    // An empty name leaves the layout's own picture.
    if (!icon.empty() && infoPanel) UITool::loadImageView(infoPanel->seekByName("Icon"), icon);
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::Reward, 0.5f);
}

void NewThemeUI::onTEnd(Widget* widget) {
    if (widget && widget->getName() == "ConfirmBtn") onTouchKeyBack();
}

void NewThemeUI::onTouchKeyBack() {
    if (isTouchAvailable()) onExitUI("exit");
}

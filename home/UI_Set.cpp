/*
 * Routes taps on the settings popup to the sound manager, to child panels or to web pages. The two
 * switches hold no state of their own: after a toggle, their look is read back from storage.
 */
#include "home/UI_Set.h"

#include "bridge/Mgr_Social.h"
#include "bridge/SocialLinks.h"
#include "platform/ui/Button.h"
#include "scene/Mgr_Sound.h"
#include "storage/StorageData.h"

void UI_Set::initWidgets() {
    UI_Base::initWidgets();
    // A missing panel or a node of another type gives null, which the update methods tolerate.
    musicBtn = dynamic_cast<engine::ui::Button*>(infoPanel ? infoPanel->seekByName("MusicBtn") : nullptr);
    soundBtn = dynamic_cast<engine::ui::Button*>(infoPanel ? infoPanel->seekByName("SoundBtn") : nullptr);
    updateMusic();
    updateSound();
}

void UI_Set::updateMusic() {
    const StorageData* data = StorageData::getInstance();
    if (musicBtn && data) musicBtn->setBright(data->isMusic());
}

void UI_Set::updateSound() {
    const StorageData* data = StorageData::getInstance();
    if (soundBtn && data) soundBtn->setBright(data->isSound());
}

// AfterAnim holds the new panel back until "hide" has played, and the Hide state is what this
// popup takes on meanwhile.
void UI_Set::showUI(UIFlag flag) {
    UiIntent intent;
    intent.flag = flag;
    intent.exitAnim = "hide";
    intent.showAnim = "show";
    intent.zOrder = kChildZ;
    intent.globalZOrder = 0;
    intent.mode = PushMode::AfterAnim;
    pushUI(intent, UIState::Hide);
}

void UI_Set::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ExitBtn") {
        onTouchKeyBack();
    } else if (name == "MusicBtn") {
        const StorageData* data = StorageData::getInstance();
        // The manager gets the track that fits the saved Xmas choice, or the main one without
        // storage.
        Mgr_Sound::getInstance()->updateMusic(data && data->isXmasMusic() ? Music::Xmas : Music::Main);
        // The button is redrawn after the manager call so that it shows the setting as it stands
        // after the toggle.
        updateMusic();
    } else if (name == "SoundBtn") {
        Mgr_Sound::getInstance()->updateSound();
        updateSound();
    } else if (name == "Rate") {
        showUI(uiflag::Rate);
    } else if (name == "Language") {
        showUI(uiflag::Language);
    } else if (name == "Privacy") {
        Mgr_Social::getInstance()->openUrl(SocialLinks::kPrivacyPolicy);
    } else if (name == "Service") {
        Mgr_Social::getInstance()->openUrl(SocialLinks::kTermsOfUse);
    }
}

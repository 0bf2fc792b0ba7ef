/*
 * Shows the saved music and sound settings on two buttons and turns the other buttons into a way
 * out or a panel on top. The button look is read back from StorageData after a switch, so no copy
 * of the settings is kept here.
 */
#include "panels/UI_Pause.h"

#include "game/Mgr_Game.h"
#include "platform/ui/Button.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/StorageData.h"

namespace {
constexpr int kThemeZ = 1001;
}

void UI_Pause::initWidgets() {
    UI_Base::initWidgets();
    // The cast gives null when the widget is missing or is not a Button, and updateMusic and
    // updateSound then skip it.
    musicBtn = infoPanel ? dynamic_cast<engine::ui::Button*>(infoPanel->seekByName("MusicBtn")) : nullptr;
    soundBtn = infoPanel ? dynamic_cast<engine::ui::Button*>(infoPanel->seekByName("SoundBtn")) : nullptr;
    updateMusic();
    updateSound();
    if (infoPanel) UITool::setText(infoPanel->seekByName("Level"), UITool::formatText("Level", Mgr_Game::getInstance()->getLevel()));
}

void UI_Pause::updateMusic() {
    const StorageData* data = StorageData::getInstance();
    if (musicBtn && data) musicBtn->setBright(data->isMusic());
}

void UI_Pause::updateSound() {
    const StorageData* data = StorageData::getInstance();
    if (soundBtn && data) soundBtn->setBright(data->isSound());
}

void UI_Pause::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    Mgr_Sound* sound = Mgr_Sound::getInstance();
    if (name == "ContinueBtn" || name == "ExitBtn") {
        onTouchKeyBack();
    } else if (name == "MusicBtn") {
        if (sound) sound->updateMusic(Music::Main);
        updateMusic();
    } else if (name == "SoundBtn") {
        if (sound) sound->updateSound();
        updateSound();
    } else if (name == "HomeBtn") {
        Mgr_Game::getInstance()->gotoMap(false);
    } else if (name == "ThemeBtn") {
        UiIntent intent;
        intent.flag = uiflag::ThemeGame;
        intent.mode = PushMode::AfterAnim;
        intent.exitAnim = "hide";
        intent.showAnim = "show";
        intent.zOrder = kThemeZ;
        // The pause panel goes to Hide rather than leaving, so it stays beneath the theme panel.
        pushUI(intent, UIState::Hide);
    } else if (name == "RestartBtn") {
        // The answer is set before leaving starts, so "replay" is already in place when onExitUI
        // runs.
        setHandBack("replay");
        onTouchKeyBack();
    }
}

void UI_Pause::onTouchKeyBack() {
    if (isTouchAvailable()) onExitUI("exit");
}

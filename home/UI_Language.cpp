/*
 * Lists the languages as buttons, lets the player pick one, and stores it only on "ApplyBtn".
 * savedBtn is the language in use and selectBtn the current pick; comparing them tells whether
 * there is anything to apply.
 */
#include "home/UI_Language.h"

#include "platform/ui/Button.h"
#include "scene/Mgr_Scene.h"
#include "storage/StorageData.h"

void UI_Language::initWidgets() {
    UI_Base::initWidgets();
    initLanguages();
}

void UI_Language::initLanguages() {
    savedBtn = nullptr;
    selectBtn = nullptr;
    engine::Node* languages = infoPanel ? infoPanel->seekByName("Languages") : nullptr;
    if (!languages) return;
    const StorageData* data = StorageData::getInstance();
    const std::string inUse = data ? data->getLanguage() : std::string();
    for (engine::Node* row : languages->getChildren()) {
        auto* button = dynamic_cast<engine::ui::Button*>(row->seekByName("Selected"));
        if (!button) continue;
        const std::string& code = row->getName();
        // The row's name is the language code. Copying it onto the button lets "ApplyBtn" pass the
        // name straight to changeLanguage, but it also replaces "Selected", so a second run over
        // the same rows would find no buttons.
        button->setName(code);
        const bool current = code == inUse;
        button->setBright(current);
        if (current) savedBtn = selectBtn = button;
    }
}

void UI_Language::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ExitBtn") {
        onTouchKeyBack();
    } else if (name == "ApplyBtn") {
        // Also true when both are null, so past this point selectBtn is set: a pick is replaced,
        // never cleared.
        if (selectBtn == savedBtn) {
            onTouchKeyBack();
            return;
        }
        // Busy from here: the scene change removes this panel with the others.
        uiState = UIState::Busy;
        if (StorageData* data = StorageData::getInstance()) data->changeLanguage(selectBtn->getName());
        if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->changeUI(uiflag::Load, uiflag::Farm, uiflag::Farm);
    } else if (name != "CenterPanel") {
        // Any other named widget counts as a language if it is a button; touching the current pick
        // again changes nothing.
        auto* button = dynamic_cast<engine::ui::Button*>(widget);
        if (!button || button == selectBtn) return;
        // A language in use that the layout does not list leaves nothing to dim.
        if (selectBtn) selectBtn->setBright(false);
        selectBtn = button;
        selectBtn->setBright(true);
    }
}

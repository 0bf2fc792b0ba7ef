/*
 * Readies the data the level editor draws from and opens it on a typed level. Building the panel
 * loads every data table and the card frames; a release on "EditorBtn" then pushes the editor with
 * the field's text, unchecked, while this panel hides.
 */
#include "game/UI_EditorStart.h"

#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/Text.h"
#include "storage/LocalData.h"

void UI_EditorStart::initWidgets() {
    UI_Base::initWidgets();
    // The editor draws tiles at once, so every table is loaded here.
    if (LocalData* data = LocalData::getInstance())
        while (!data->isComplete()) data->onLoad();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/ThemeCard(0).plist");
}

void UI_EditorStart::onEnterUICallback() { UI_Base::onEnterUICallback(); }

void UI_EditorStart::onTEnd(Widget* widget) {
    if (!widget || widget->getName() != "EditorBtn") return;
    // Stays empty when the field or its text node is not found; the editor is pushed all the same.
    std::string level;
    if (engine::Node* field = rootNode ? rootNode->seekByName("Level") : nullptr)
        if (auto* text = dynamic_cast<engine::ui::Text*>(field->getChildByName("Text"))) level = text->getString();
    UiIntent intent;
    intent.exitAnim = "hide";
    intent.showAnim = "show";
    intent.data = level;
    intent.flag = uiflag::EditorLevel;
    intent.mode = PushMode::AfterAnim;
    intent.zOrder = 1000;
    pushUI(intent, UIState::Hide);
}

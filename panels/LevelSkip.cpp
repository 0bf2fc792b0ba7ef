#include "panels/LevelSkip.h"

#include <string>

#include "game/Mgr_Game.h"
#include "platform/scene/Node.h"
#include "scene/UITool.h"
#include "scene/UI_Base.h"
#include "storage/StorageData.h"

void LevelSkip::showPrice(engine::Node* infoPanel) {
    engine::Node* button = infoPanel ? infoPanel->seekByName("PassBtn") : nullptr;
    if (button) UITool::setText(button->seekByName("Num"), std::to_string(kPrice));
}

bool LevelSkip::buy() {
    StorageData* data = StorageData::getInstance();
    return data && data->useItem(ItemID::Gold, kPrice);
}

void LevelSkip::pass(UI_Base* panel) {
    Mgr_Game::getInstance()->doPass();
    panel->setHandBack("next");
    panel->onExitUI("exit");
}

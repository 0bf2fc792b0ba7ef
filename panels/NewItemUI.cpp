#include "panels/NewItemUI.h"

#include "panels/UI_Prop.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/JsonTool.h"
#include "storage/LocalData.h"

namespace {
constexpr int kRewardSound = 16;
}

void NewItemUI::showItem(engine::Node* panel, ItemID id, bool info) {
    if (!panel) return;
    const std::string name = itemName(id);
    const LocalData* texts = LocalData::getInstance();
    engine::Node* fx = panel->seekByName("FXNode");
    UITool::loadImageView((fx ? fx : panel)->seekByName("Icon"), name + ".png");
    UITool::setText(panel->seekByName("Name"), texts ? JsonTool::GetString(texts->getItemInfo(id), "name", name) : name);
    if (info) UITool::setText(panel->seekByName("Info"), texts ? JsonTool::GetString(texts->getItemInfo(id), "info", "") : "");
}

void NewItemUI::onEnterTransitionCallback() {
    UI_Base::onEnterTransitionCallback();
    const int id = UI_Prop::readItemId(getFromUiIntent().data);
    if (id >= 0) itemID = static_cast<ItemID>(id);
    showItem(infoPanel, itemID, true);
    Mgr_Sound::getInstance()->playSound(kRewardSound, 0.5f);
    if (engine::Node* confirm = infoPanel ? infoPanel->seekByName("ConfirmBtn") : nullptr)
        UITool::playJellyEffectA(confirm, 2.2f, 0.05f);
}

void NewItemUI::onTEnd(Widget* widget) {
    if (widget && widget->getName() == "ConfirmBtn") onTouchKeyBack();
}

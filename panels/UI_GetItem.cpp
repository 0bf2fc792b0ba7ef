#include "panels/UI_GetItem.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/Mgr_Game.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/Item.h"
#include "storage/ItemID.h"

namespace {

const char* const kLightFile = "prefabs/LightNode.csb";
const char* const kEndKey = "UI_GetItem.end";

} // namespace

UI_GetItem::~UI_GetItem() = default;

void UI_GetItem::initWidgets() { UI_Base::initWidgets(); }

void UI_GetItem::onTEnd(Widget* widget) { UI_Base::onTEnd(widget); }

void UI_GetItem::onTouchKeyBack() {}

void UI_GetItem::onEnterTransitionCallback() {
    UI_Base::onEnterTransitionCallback();
    if (engine::Node* light = centerPanel ? centerPanel->seekByName("LightNode") : nullptr)
        UITool::playAnimation(kLightFile, "light", light, nullptr, true);
    scheduleOnce([this](float dt) { onEnd(dt); }, kLifetime, kEndKey);

    Mgr_Game* game = Mgr_Game::getInstance();
    if (!game || game->getItems().empty()) return;
    // Copied: the list is emptied below while its cells are still filled from it.
    const std::vector<Item> items = game->getItems();
    const int n = std::min(static_cast<int>(items.size()), kMaxShown);
    char file[40];
    std::snprintf(file, sizeof file, "prefabs/GetItem%d.csb", n);
    if (engine::Node* grid = UITool::loadCsb(file)) {
        grid->setPosition(engine::Vec2(220, 330));
        if (infoPanel) infoPanel->addChild(grid);
        for (int i = 0; i < n; ++i) {
            char cell[16];
            std::snprintf(cell, sizeof cell, "Item_%d", i);
            createItemNode(items[i], grid->seekByName(cell));
        }
    }
    game->clearItems();
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::Reward, 0.5f);
}

void UI_GetItem::createItemNode(const Item& item, engine::Node* cell) {
    if (!cell) return;
    UITool::loadImageView(cell->seekByName("Icon"), item.id + ".png", true, engine::ui::TextureResType::PLIST);
    // Hearts are counted in seconds of endless play.
    const std::string amount = item.id == itemName(ItemID::Heart) ? UITool::HeartToString(item.amount)
                                                                   : std::to_string(item.amount);
    engine::Node* num = cell->seekByName("Num");
    if (auto* text = dynamic_cast<engine::ui::Text*>(num)) text->setString(amount);
    else if (auto* font = dynamic_cast<engine::ui::TextBMFont*>(num)) font->setString(amount);
}

void UI_GetItem::onEnd(float) { onExitUI("exit"); }

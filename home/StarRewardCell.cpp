/*
 * Draws a star reward into a cell and pays it out when claimed. draw picks the picture and text by
 * the stage's type, shows what fits its state, and stores the stage's index as the button's tag.
 * claim takes that index back, has StorageData mark the reward as received, and then opens a box,
 * unlocks a theme or adds Gold.
 */
#include "home/StarRewardCell.h"

#include "game/Mgr_Game.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"
#include "scene/UI_Base.h"
#include "storage/CState.h"
#include "storage/ItemID.h"
#include "storage/LocalData.h"
#include "storage/StarReward.h"
#include "storage/StorageData.h"

namespace {

std::string text(const char* key) {
    const LocalData* texts = LocalData::getInstance();
    // Without the text table, the key itself is shown.
    return texts ? texts->getText(key) : std::string(key);
}

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

std::string themeIcon(int theme) { return UITool::formatInt("themeIcon(%d).png", theme); }

} // namespace

engine::ui::Widget* StarRewardCell::draw(engine::Node* cell, const zone::StarReward& stage) {
    // Accepts the panel itself or a node that directly holds it, so a detached list cell and a
    // whole prefab both work.
    engine::Node* panel = cell ? (cell->getName() == "Panel" ? cell : cell->getChildByName("Panel")) : nullptr;
    if (!panel) return nullptr;
    engine::Node* icon = panel->getChildByName("Icon");
    auto* info = dynamic_cast<engine::ui::Text*>(panel->getChildByName("Info"));
    engine::Node* starPanel = panel->getChildByName("StarPanel");
    if (auto* star = dynamic_cast<engine::ui::Text*>(starPanel ? starPanel->getChildByName("Star") : nullptr))
        star->setString(std::to_string(stage.star));
    engine::Node* gold = panel->getChildByName("Gold");
    // Hidden first, as only the last branch below, a plain Gold reward, shows it again.
    show(gold, false);
    if (stage.type == "box") {
        UITool::loadImageView(icon, stage.state == CState::Opened ? "eggOpen.png" : "eggClose.png");
        if (icon) icon->setScale(1);
        if (info) info->setString(text("LuckyEgg"));
    } else if (stage.type == "bg") {
        if (info) info->setString(text("NewTheme"));
        UITool::loadImageView(icon, themeIcon(stage.reward));
        if (icon) icon->setScale(0.5f);
    } else {
        show(gold, true);
        UITool::loadImageView(icon, "taskIcon(6).png");
        if (icon) icon->setScale(0.75f);
        if (info) {
            info->setFontSize(60);
            info->setString(std::to_string(stage.reward));
        }
    }
    auto* button = dynamic_cast<engine::ui::Widget*>(panel->getChildByName("ReceiveBtn"));
    if (button) button->setTag(stage.index);
    show(button, false);
    engine::Node* got = panel->getChildByName("Got");
    show(got, false);
    // A Complete stage can be claimed and shows the button, an Opened one shows the "Got" mark,
    // and any other state gets the locked background and a changed text colour.
    if (stage.state == CState::Complete) {
        show(button, true);
    } else if (stage.state == CState::Opened) {
        show(got, true);
    } else {
        if (auto* layout = dynamic_cast<engine::ui::Layout*>(panel))
            layout->setBackGroundImage(kLockedPicture, engine::ui::TextureResType::LOCAL);
        if (info) info->setTextColor(engine::Color4B{221, 170, 145, 255});
    }
    // The button is returned even when hidden, and is null if the panel has none.
    return button;
}

const zone::StarReward* StarRewardCell::claim(UI_Base* panel, int index) {
    StorageData* data = StorageData::getInstance();
    // Storage decides first: a null stage means nothing was received, so no reward follows.
    const zone::StarReward* stage = data ? data->receiveStarReward(index) : nullptr;
    if (!stage || !panel) return stage;
    if (stage->type == "box") {
        UiIntent intent;
        intent.flag = uiflag::RewardBox;
        intent.data = "3";
        intent.zOrder = kPopupZ;
        intent.mode = PushMode::AtOnce;
        // The popups for a box or a theme are pushed with Cover, and StarGameUI waits for Idle
        // before it closes itself.
        panel->pushUI(intent, UIState::Cover);
    } else if (stage->type == "bg") {
        // The theme is unlocked before its notice is shown, so it is kept even if there is no
        // scene manager. Reward 4 shows "themeIcon(4).png", the same picture as in the cell.
        data->unlockTheme(stage->reward, zone::ThemeType::Tile);
        if (Mgr_Scene* scenes = Mgr_Scene::getInstance())
            scenes->showNewThemeUI(themeIcon(stage->reward), panel, PushMode::AtOnce, UIState::Cover);
    } else {
        // The amount is the stage's reward, the number drawn in the cell; the popup comes after it
        // has been added.
        if (Mgr_Game* game = Mgr_Game::getInstance()) game->addItem(ItemID::Gold, stage->reward, kGoldSource);
        if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->showGetItemUI(kGetItemZ);
    }
    return stage;
}

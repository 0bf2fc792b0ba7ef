/*
 * Trades one booster for a rewarded video. The intent's data names the booster, which is shown on
 * entry; VideoBtn asks for the video, and onVideo either adds the item to the game and moves on to
 * the GetItem panel or takes the back path.
 */
#include "panels/VideoItemUI.h"

#include "bridge/Mgr_Ads.h"
#include "game/Mgr_Game.h"
#include "panels/NewItemUI.h"
#include "panels/UI_Prop.h"
#include "scene/UITool.h"

namespace {
constexpr int kVideoSource = 12;
}

void VideoItemUI::initWidgets() {
    UI_Base::initWidgets();
    if (engine::Node* video = infoPanel ? infoPanel->seekByName("VideoBtn") : nullptr)
        UITool::playJellyEffectA(video, 2.0f, 0.05f);
}

void VideoItemUI::onEnterTransitionCallback() {
    UI_Base::onEnterTransitionCallback();
    if (getFromUiIntent().data.empty()) return;
    // A damaged id keeps the default booster rather than naming no item.
    const int id = UI_Prop::readItemId(getFromUiIntent().data);
    if (id >= 0) itemID = static_cast<ItemID>(id);
    NewItemUI::showItem(infoPanel, itemID, false);
}

void VideoItemUI::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ExitBtn") {
        onTouchKeyBack();
    } else if (name == "VideoBtn") {
        Mgr_Ads::getInstance()->showRewardedVideo(AdPlacement::GameItem,
                                                  whileStacked([this](int answer) { onVideo(answer); }));
    }
}

void VideoItemUI::onVideo(int answer) {
    // A success that arrives while the panel is already leaving grants nothing and falls through
    // to the back path.
    if (answer == VideoResult::Success && uiState != UIState::Exit) {
        if (Mgr_Game* game = Mgr_Game::getInstance()) game->addItem(itemID, 1, kVideoSource);
        exitOpening(uiflag::GetItem);
        return;
    }
    onTouchKeyBack();
}

void VideoItemUI::onTouchKeyBack() {
    // Cleared before leaving, so the closing panel no longer carries the item id it was opened
    // with.
    fromUiIntent.data.clear();
    UI_Base::onTouchKeyBack();
}

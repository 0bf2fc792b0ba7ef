/*
 * Routes the panel's buttons into getGold, which adds the gold, spends one use and leaves for the
 * item notice. The video's answer decides only whether the amount is doubled: an unsuccessful one
 * still grants the plain 150.
 */
#include "home/UI_Free.h"

#include "bridge/Mgr_Ads.h"
#include "game/Mgr_Game.h"
#include "storage/StorageData.h"

namespace {
constexpr int kGoldSource = 12;
}

void UI_Free::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ConfirmBtn") {
        getGold(false);
    } else if (name == "ExitBtn") {
        onTouchKeyBack();
    } else if (name == "VideoBtn") {
        uiState = UIState::Busy;
        Mgr_Ads::getInstance()->showRewardedVideo(AdPlacement::FreeGold, whileStacked([this](int answer) {
            // Idle must come back before getGold, which refuses while touches are unavailable, as
            // they are during the video.
            uiState = UIState::Idle;
            getGold(answer == VideoResult::Success);
        }));
    }
}

bool UI_Free::getGold(bool doubled) {
    StorageData* data = StorageData::getInstance();
    if (!isTouchAvailable() || !data || data->getPlayer().free_gold < 1) return false;
    if (Mgr_Game* game = Mgr_Game::getInstance()) game->addItem(ItemID::Gold, doubled ? 2 * kGold : kGold, kGoldSource);
    data->useFreeGold();
    exitOpening(uiflag::GetItem);
    return true;
}

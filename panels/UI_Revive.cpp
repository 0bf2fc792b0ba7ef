/*
 * Asks whether to continue a lost level and passes the answer to Mgr_Game. The price is fixed when
 * the widgets are set up, and the exit button, the back key, a purchase and a finished video all
 * end in doRevive.
 */
#include "panels/UI_Revive.h"

#include <algorithm>
#include <climits>
#include <string>

#include "bridge/Mgr_Ads.h"
#include "game/Mgr_Game.h"
#include "panels/CrossPromo.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "storage/StorageData.h"

int UI_Revive::priceFor(int revives) {
    // A damaged count neither lowers the price below 100 nor overflows it.
    const int counted = std::clamp(revives, 0, (INT_MAX - 100) / 50);
    // Three earlier revives give 100 + 50 * 3 = 250, and a count of -4 is clamped to 0 and gives
    // 100.
    return 100 + 50 * counted;
}

void UI_Revive::initWidgets() {
    UI_Base::initWidgets();
    const Mgr_Game* game = Mgr_Game::getInstance();
    // The price is stored so that the amount charged in onTEnd is the one shown on the button.
    price = priceFor(game ? game->getGameInfo().reviveAmount : 0);
    engine::Node* button = infoPanel ? infoPanel->seekByName("ReviveBtn") : nullptr;
    if (auto* num = dynamic_cast<engine::ui::Text*>(button ? button->seekByName("Num") : nullptr))
        num->setString(std::to_string(price));
    CrossPromo::show(uiPanel);
    Mgr_Ads::getInstance()->hideBannerAds();
}

void UI_Revive::doRevive(bool revive, bool byVideo) {
    // The panel starts leaving before the game acts on the answer, so a reference is held across
    // both calls.
    engine::RefGuard keep(this);
    onExitUI("exit");
    if (Mgr_Game* game = Mgr_Game::getInstance()) game->doRevive(revive, byVideo);
}

void UI_Revive::onTEnd(Widget* widget) {
    const std::string& name = widget->getName();
    if (name == "ExitBtn") {
        doRevive(false, false);
    } else if (name == "Ads") {
        CrossPromo::open(widget);
    } else if (name == "ReviveBtn") {
        StorageData* data = StorageData::getInstance();
        if (data && data->useItem(ItemID::Gold, price)) doRevive(true, false);
    } else if (name == "VideoBtn") {
        Mgr_Ads::getInstance()->showRewardedVideo(AdPlacement::Revive, whileStacked([this](int result) {
            // Declined while the answer was on its way: nothing more to decide.
            if (getUIState() == UIState::Exit) return;
            // A result other than success or cancel leaves the offer open for another choice.
            if (result == VideoResult::Success) doRevive(true, true);
            else if (result == VideoResult::Cancel) doRevive(false, false);
        }));
    }
}

void UI_Revive::onTouchKeyBack() {
    if (isTouchAvailable()) doRevive(false, false);
}

#include "panels/AddGridUI.h"

#include <string>

#include "bridge/Mgr_Ads.h"
#include "panels/CrossPromo.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "storage/StorageData.h"

void AddGridUI::initWidgets() {
    UI_Base::initWidgets();
    engine::Node* button = infoPanel ? infoPanel->seekByName("AddGridBtn") : nullptr;
    if (auto* num = dynamic_cast<engine::ui::Text*>(button ? button->seekByName("Num") : nullptr))
        num->setString(std::to_string(kPrice));
    CrossPromo::show(uiPanel);
    Mgr_Ads::getInstance()->hideBannerAds();
}

void AddGridUI::useAddGrid(bool yes) {
    engine::RefGuard keep(this);
    if (yes) setHandBack("add_grid");
    onExitUI("exit");
}

void AddGridUI::onTEnd(Widget* widget) {
    const std::string& name = widget->getName();
    if (name == "ExitBtn") {
        onTouchKeyBack();
    } else if (name == "Ads") {
        CrossPromo::open(widget);
    } else if (name == "AddGridBtn") {
        StorageData* data = StorageData::getInstance();
        if (data && data->useItem(ItemID::Gold, kPrice)) useAddGrid(true);
    } else if (name == "VideoBtn") {
        Mgr_Ads::getInstance()->showRewardedVideo(AdPlacement::AddGrid, whileStacked([this](int result) {
            if (getUIState() == UIState::Exit) return;
            if (result == VideoResult::Success) useAddGrid(true);
            else if (result == VideoResult::Cancel) useAddGrid(false);
        }));
    }
}

void AddGridUI::onTouchKeyBack() {
    if (isTouchAvailable()) useAddGrid(false);
}

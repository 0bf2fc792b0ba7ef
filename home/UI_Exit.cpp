/*
 * Prepares the quit dialog as it is built, then routes its touches: cancelling takes the back
 * key's path, the picture opens its promotion, and confirming runs the callback stored through
 * setAppEnd.
 */
#include "home/UI_Exit.h"

#include "bridge/Mgr_Ads.h"
#include "panels/CrossPromo.h"
#include "platform/ui/Layout.h"
#include "scene/UITool.h"
#include "storage/StorageData.h"

void UI_Exit::initWidgets() {
    UI_Base::initWidgets();
    UITool::playJellyEffectA(seekByName("ConfirmBtn"), 2.0f, 0.05f);
    UITool::playJellyEffectA(seekByName("CancleBtn"), 1.8f, 0.05f);
    CrossPromo::show(uiPanel);
    Mgr_Ads::getInstance()->hideBannerAds();
    // Quitting from here loses nothing.
    if (StorageData* data = StorageData::getInstance()) data->onSave();
}

void UI_Exit::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "CancleBtn") {
        onTouchKeyBack();
    } else if (name == "Ads") {
        CrossPromo::open(widget);
    } else if (name == "ConfirmBtn") {
        // Calling an empty std::function throws, so the button does nothing until an end has been
        // set.
        if (const AppEnd& end = appEnd()) end();
    }
}

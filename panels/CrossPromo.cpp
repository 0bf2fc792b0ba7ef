#include "panels/CrossPromo.h"

#include <string>

#include "bridge/Mgr_Social.h"
#include "platform/scene/Node.h"
#include "scene/UITool.h"

void CrossPromo::show(engine::Node* uiPanel) {
    engine::Node* cd = uiPanel ? uiPanel->seekByName("CD") : nullptr;
    engine::Node* ads = cd ? cd->seekByName("Ads") : nullptr;
    if (!ads) return;
    const int index = Mgr_Social::getInstance()->randomAd();
    ads->setTag(index);
    UITool::loadImageView(ads->seekByName("Icon"), "res/ads(" + std::to_string(index) + ").jpg", false,
                          engine::ui::TextureResType::LOCAL);
}

void CrossPromo::open(const engine::Node* ads) {
    if (ads) Mgr_Social::getInstance()->openMoreGame(ads->getTag());
}

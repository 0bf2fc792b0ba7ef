#include "bridge/Mgr_Ads.h"

Mgr_Ads* Mgr_Ads::_gInstance = nullptr;

Mgr_Ads* Mgr_Ads::getInstance() {
    if (!_gInstance) _gInstance = new Mgr_Ads();
    return _gInstance;
}

void Mgr_Ads::onInit() {}
void Mgr_Ads::onPause() {}
void Mgr_Ads::onResume() {}

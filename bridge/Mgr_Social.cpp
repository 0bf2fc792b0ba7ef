#include "bridge/Mgr_Social.h"

Mgr_Social* Mgr_Social::_gInstance = nullptr;

Mgr_Social* Mgr_Social::getInstance() {
    if (!_gInstance) _gInstance = new Mgr_Social();
    return _gInstance;
}

void Mgr_Social::onInit() {}
void Mgr_Social::onPause() {}
void Mgr_Social::onResume() {}

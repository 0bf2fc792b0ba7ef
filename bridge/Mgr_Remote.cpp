#include "bridge/Mgr_Remote.h"

Mgr_Remote* Mgr_Remote::_gInstance = nullptr;

Mgr_Remote* Mgr_Remote::getInstance() {
    if (!_gInstance) _gInstance = new Mgr_Remote();
    return _gInstance;
}

void Mgr_Remote::onInit() {}
void Mgr_Remote::onPause() {}
void Mgr_Remote::onResume() {}

#include "scene/Mgr_Guide.h"

Mgr_Guide* Mgr_Guide::_gInstance = nullptr;

Mgr_Guide* Mgr_Guide::getInstance() {
    if (!_gInstance) _gInstance = new Mgr_Guide();
    return _gInstance;
}

void Mgr_Guide::onInit() {}

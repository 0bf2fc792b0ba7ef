#include "bridge/Mgr_Stats.h"

Mgr_Stats* Mgr_Stats::_gInstance = nullptr;

Mgr_Stats* Mgr_Stats::getInstance() {
    if (!_gInstance) _gInstance = new Mgr_Stats();
    return _gInstance;
}

void Mgr_Stats::onInit() {}
void Mgr_Stats::onPause() {}
void Mgr_Stats::onResume() {}

void Mgr_Stats::statsItem(const std::string&, int, int) {}

void Mgr_Stats::statsUseItem(const std::string&, int) {}

void Mgr_Stats::statsDay(const std::string&) {}

void Mgr_Stats::statsTask(int, int) {}

void Mgr_Stats::statsTheme(int) {}

void Mgr_Stats::statsChallenge(int) {}

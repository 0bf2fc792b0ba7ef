#include "game/Mgr_Game.h"

#include <new>

Mgr_Game* Mgr_Game::_gInstance = nullptr;

Mgr_Game* Mgr_Game::getInstance() {
    if (!_gInstance) {
        auto* manager = new (std::nothrow) Mgr_Game();
        if (manager && manager->init()) _gInstance = manager;
        else delete manager;
    }
    return _gInstance;
}

Mgr_Game::Mgr_Game() = default;
Mgr_Game::~Mgr_Game() = default;

bool Mgr_Game::init() { return true; }

void Mgr_Game::onInit() {}
void Mgr_Game::onPause() {}
void Mgr_Game::onResume() {}

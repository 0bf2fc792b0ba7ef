#pragma once

// The board's ways into the level flow, shared by the board's sources.
#include "game/Mgr_Game.h"

namespace modelflow {

inline Mgr_Game* flow() { return Mgr_Game::getInstance(); }

inline int levelState() {
    Mgr_Game* g = flow();
    return g ? g->getState() : game::None;
}

inline void changeState(int s, float delay = 0) {
    if (Mgr_Game* g = flow()) g->setState(s, delay);
}

} // namespace modelflow

// The board's undo, revive, hint and shuffle are not built yet: each refuses,
// so the level flow counts no booster and changes nothing.
#include "game/Model.h"

bool Model::doUndo(bool) { return false; }

void Model::doRevive() {}

bool Model::doHint(bool) { return false; }

bool Model::doRefresh() { return false; }

void Model::initWinStreak() {}

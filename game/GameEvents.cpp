/*
 * Empty defaults, so a listener overrides just the events it needs.
 */
#include "game/GameEvents.h"

GameEvents::~GameEvents() = default;

void GameEvents::statsLevelState(int, int) {}
void GameEvents::statsGameInfo(int, const GameInfo&) {}
void GameEvents::hideBannerAds() {}
void GameEvents::addRateAmount(int) {}

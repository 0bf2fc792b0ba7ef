#include "game/GameBg.h"

GameBg::GameBg() = default;
GameBg::~GameBg() = default;

void GameBg::onInit(int newTheme) { theme = newTheme; }

void GameBg::doChange(int newTheme) { theme = newTheme; }

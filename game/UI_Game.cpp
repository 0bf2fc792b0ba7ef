#include "game/UI_Game.h"

UI_Game::UI_Game() = default;
UI_Game::~UI_Game() = default;

void UI_Game::addScore(int, int) {}
void UI_Game::gotoWin() {}
void UI_Game::gotoFail() {}
void UI_Game::gotoReplay() {}
void UI_Game::onReset(bool) {}
void UI_Game::autoTipProp(int) {}
void UI_Game::showFinger(const engine::Vec2&, float) {}
void UI_Game::showPopupUI(int) {}

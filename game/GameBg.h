#pragma once

#include "scene/SceneBg.h"

// The background behind every screen: the theme's picture and effect.
class GameBg : public SceneBg {
public:
    ENGINE_CREATE_FUNC(GameBg)
    ~GameBg() override;

    void onInit(int theme) override;
    void doChange(int theme) override;

    int getTheme() const { return theme; }

protected:
    GameBg();

private:
    int theme = -1;
};

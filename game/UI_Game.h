#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "scene/UI_Base.h"

class Model;

// The in-level screen: the board with its score bar, stars and boosters.
class UI_Game : public UI_Base {
public:
    static UI_Game* create(const std::string& name) { return createPanel<UI_Game>(name); }
    ~UI_Game() override;

    virtual Model* getModel() const { return model; }
    virtual void setModel(Model* board) { model = board; }

    void addScore(int points, int percent);
    void gotoWin();
    void gotoFail();
    void gotoReplay();
    void onReset(bool reloadIcons);
    void autoTipProp(int id);
    void showFinger(const engine::Vec2& position, float seconds);
    void showPopupUI(int flag);

protected:
    friend class UI_Base;
    UI_Game();

private:
    Model* model = nullptr;
};

#pragma once

#include "scene/UI_Base.h"

namespace engine::skeletal {
class EventObject;
}

// The loading panel of every scene change: once its "enter" has ended it
// removes every other panel (and the level's pooled objects when a level is
// left), waits, has the target panel pushed beneath itself and plays "exit"
// over it.
class UI_Load : public UI_Base {
public:
    static UI_Load* create(const std::string& name) { return createPanel<UI_Load>(name); }
    ~UI_Load() override;

    void initWidgets() override;
    void onClear(bool construct) override;
    void onEnterUICallback() override;
    // A change cannot be left halfway, by the back key or by a tap.
    void onTouchKeyBack() override;
    void onTEnd(Widget* widget) override;

    void onIdle(float dt);
    void onEnd(float dt);
    // This panel shows no armature; its events change nothing.
    void dragonListener(engine::skeletal::EventObject* event);

protected:
    friend class UI_Base;
    UI_Load();
};

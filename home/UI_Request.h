#pragma once

#include "scene/UI_Base.h"

namespace engine::ui {
class Text;
}

// The waiting panel shown over everything while a rewarded video is asked
// for and answered: a looping spinner and one line of text. Its full-screen
// mask takes every touch, so nothing beneath can be tapped meanwhile, and the
// back key does nothing. It leaves after the delay it is given, opening the
// items-received panel when items were received in the meantime.
class UI_Request : public UI_Base {
public:
    static UI_Request* create(const std::string& name) { return createPanel<UI_Request>(name); }

    void initWidgets() override;
    // -1: the text, no time limit (a pending exit is called off); 0: gone at
    // once; else the text, leaving after that many seconds (replacing any
    // earlier delay).
    void updateInfo(const std::string& text, float delay) override;
    void delayExit(float dt);
    void onTouchKeyBack() override;
    // The mask's touches are swallowed without the click sound.
    void onTBegin(Widget* widget) override;

    engine::ui::Text* getInfoText() const { return infoText; }

protected:
    friend class UI_Base;
    UI_Request() = default;

private:
    engine::Node* loadNode = nullptr;
    engine::ui::Text* infoText = nullptr;
};

#pragma once

#include <string>

#include "scene/UI_Base.h"

namespace engine::ui {
class Button;
}

// The settings popup of the level tab: music and sound switches, the rate
// prompt, the language choice and the two policy pages. It hides while the
// rate prompt or the language choice is open and comes back as they close.
class UI_Set : public UI_Base {
public:
    static constexpr int kChildZ = 1003;

    static UI_Set* create(const std::string& name) { return createPanel<UI_Set>(name); }

    void initWidgets() override;
    void onTEnd(Widget* widget) override;

    // Each switch's button is bright while its saved setting is on.
    void updateMusic();
    void updateSound();
    void updateLanguage() {}
    // Hides with "hide", opens the panel once hidden, back with "show".
    void showUI(UIFlag flag);

    engine::ui::Button* getMusicBtn() const { return musicBtn; }
    engine::ui::Button* getSoundBtn() const { return soundBtn; }

protected:
    friend class UI_Base;
    UI_Set() = default;

private:
    engine::ui::Button* musicBtn = nullptr;
    engine::ui::Button* soundBtn = nullptr;
};

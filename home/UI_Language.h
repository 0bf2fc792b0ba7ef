#pragma once

#include <string>

#include "scene/UI_Base.h"

namespace engine::ui {
class Button;
}

// The language choice: one row per language its layout offers ("Languages"
// holds a child per code, each with a button "Selected"), the one in use
// bright. Apply with another choice stores it and reloads the home screen
// through the loading panel, so every text is read again.
class UI_Language : public UI_Base {
public:
    static UI_Language* create(const std::string& name) { return createPanel<UI_Language>(name); }

    void initWidgets() override;
    void onTEnd(Widget* widget) override;

    // Names each row's button by its code and marks the language in use.
    void initLanguages();

    engine::ui::Button* getSavedBtn() const { return savedBtn; }
    engine::ui::Button* getSelectBtn() const { return selectBtn; }

protected:
    friend class UI_Base;
    UI_Language() = default;

private:
    // The language in use as the panel opened; none when the layout does
    // not offer it.
    engine::ui::Button* savedBtn = nullptr;
    engine::ui::Button* selectBtn = nullptr;
};

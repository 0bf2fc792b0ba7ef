#pragma once

#include <string>

#include "scene/UI_Base.h"

// A developer's door to the level editor: asks for a level number and
// opens the editor on it. No panel of the game opens it.
class UI_EditorStart : public UI_Base {
public:
    static UI_EditorStart* create(const std::string& name) { return createPanel<UI_EditorStart>(name); }

    void initWidgets() override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override {}
    void onEnterUICallback() override;

protected:
    friend class UI_Base;
    UI_EditorStart() = default;
};

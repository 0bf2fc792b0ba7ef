#pragma once

#include <string>

#include "scene/UI_Base.h"

// The theme chooser: every theme with its state, a tap switching to any
// theme not locked. The background changes at the tap; the tile sheet only
// when the chooser leaves the scene, and only when the theme differs from
// the one it opened with. The home screen's Theme tab ("UITheme") and the
// in-play chooser ("UIThemeGame") are this class with two layouts.
class UI_Theme : public UI_Base {
public:
    static constexpr const char* kThemeNodeFile = "prefabs/ThemeNode.csb";
    static constexpr const char* kRedTipFile = "prefabs/RedTipNode.csb";
    static constexpr const char* kTipName = "tip";

    static UI_Theme* create(const std::string& name) { return createPanel<UI_Theme>(name); }

    using UI_Base::onShowUI;
    void initWidgets() override;
    void onShowUI(const UiIntent& intent) override;
    void onEnterUICallback() override;
    void onUpdate(float dt) override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;
    void onEnter() override;
    void onExit() override;

    void initTheme();
    // Draws the theme into its cell (none: the cell of themePanel tagged so).
    void updateTheme(int index, bool animate, engine::Node* cell = nullptr);
    void onThemeTouch(engine::Ref* sender, TouchEventType event);
    void onChangeTheme(int index);

    engine::Node* getThemePanel() const { return themePanel; }
    int getUseIndex() const { return useIndex; }

protected:
    friend class UI_Base;
    UI_Theme() = default;

private:
    engine::Node* themePanel = nullptr;
    int useIndex = 0;
    int openIndex = 0;
};

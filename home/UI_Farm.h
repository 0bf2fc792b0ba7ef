#pragma once

#include <string>

#include "scene/UI_Base.h"

namespace engine::ui {
class Text;
}

// The home screen: a bar of four tabs (Challenge, Level, Theme, Star), each
// opening its own panel beneath the bar. Exactly one tab panel is open;
// switching removes the old one at once and pushes the new one. The bar shows
// the challenge lock and markers for new themes, claimable star rewards and
// an open challenge.
class UI_Farm : public UI_Base {
public:
    static constexpr const char* kMenuFile = "prefabs/Menu.csb";

    static UI_Farm* create(const std::string& name) { return createPanel<UI_Farm>(name); }
    ~UI_Farm() override;

    using UI_Base::onShowUI;
    void initWidgets() override;
    void onShowUI(const UiIntent& intent) override;
    void onUpdateA(float dt) override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    void initMenus();
    engine::Node* updateMenu(UIFlag flag, const std::string& name, engine::Node* bar, const std::string& icon);
    void onMenuTouch(engine::Ref* sender, TouchEventType event);
    void changeUI(UIFlag flag);
    void openMenu(UIFlag flag);
    void closeMenu(UIFlag flag);
    void popUI(UIFlag flag, int zOrder);
    void showMenuUI(UIFlag flag);

    UIFlag getCurMenu() const { return curMenu; }
    engine::Node* getMenuBar() const { return menuBar; }
    engine::ui::Text* getThemeText() const { return themeText; }
    engine::ui::Text* getStarText() const { return starText; }
    engine::Node* getChallengeMarker() const { return challengeMarker; }

protected:
    friend class UI_Base;
    UI_Farm() = default;

private:
    // The tab panel of the flag, made and pushed beneath the bar; false when
    // the flag has no panel (yet).
    bool pushTab(UIFlag flag);

    UIFlag curMenu = uiflag::None;
    engine::Node* menuBar = nullptr;
    engine::ui::Text* themeText = nullptr;
    engine::ui::Text* starText = nullptr;
    engine::Node* challengeMarker = nullptr;
};

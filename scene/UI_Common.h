#pragma once

#include "scene/UI_Base.h"

// The common top bar ("UICom"): out of sight after its entry and after a
// hide, shown and hidden only when that changes something.
class UI_Common : public UI_Base {
public:
    using UI_Base::onHideUI;
    using UI_Base::onShowUI;

    static UI_Common* create(const std::string& name) { return createPanel<UI_Common>(name); }
    ~UI_Common() override;

    void initWidgets() override;
    void onClear(bool construct) override;
    void onEnterUICallback() override;
    void onShowUI(const std::string& name) override;
    void onHideUI(const std::string& name) override;
    void onHideUICallback() override;
    void onUpdateA(float dt) override;
    void onTEnd(Widget* widget) override;
    void showUI(UIFlag flag);

protected:
    friend class UI_Base;
    UI_Common();
};

#pragma once

#include <string>
#include <vector>

#include "scene/UI_Base.h"

// Potion making. Opened with a level, it hands the level to the level tab
// and closes.
class UI_Magic : public UI_Base {
public:
    static UI_Magic* create(const std::string& name) { return createPanel<UI_Magic>(name); }

    void onClear(bool construct) override;
    void onTEnd(Widget* widget) override;
    void onShowUI(const UiIntent& intent) override;
    void onUpdateA(float) override {}
    using UI_Base::onShowUI;

    void onMakeTouch(engine::Ref* sender, TouchEventType event);
    void onPotionTouch(engine::Ref* sender, TouchEventType event);
    void getMake(int index);
    void initMakePanelInfo(bool) {}

    // A level to hand on: not empty and not the number -1.
    static bool isLevelData(const std::string& data);

    std::vector<engine::Node*>& getMakeNodes() { return makeNodes; }

protected:
    friend class UI_Base;
    UI_Magic() = default;

private:
    void pressFeedback(engine::Ref* sender, TouchEventType event);

    std::vector<engine::Node*> makeNodes;
};

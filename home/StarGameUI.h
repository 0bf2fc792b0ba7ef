#pragma once

#include <deque>
#include <string>

#include "scene/UI_Base.h"

namespace engine::ui {
class ListView;
}

// The star rewards to claim after a level: a list of only the stages that
// are claimable now, one cell added a frame. It closes once the last one
// is claimed.
class StarGameUI : public UI_Base {
public:
    static constexpr const char* kCellFile = "prefabs/StarRewardOk.csb";

    static StarGameUI* create(const std::string& name) { return createPanel<StarGameUI>(name); }

    void initWidgets() override;
    void onUpdate(float dt) override;
    void onTEnd(Widget* widget) override;

    void updateReward(int stage, Widget* cell);
    void onReceiveTouch(engine::Ref* sender, TouchEventType event);

    engine::ui::ListView* getListView() const { return listView; }

protected:
    friend class UI_Base;
    StarGameUI() = default;

private:
    std::deque<int> queue;
    engine::ui::ListView* listView = nullptr;
    // A claim took the list down to the layout's own item: close when idle.
    bool emptied = false;
};

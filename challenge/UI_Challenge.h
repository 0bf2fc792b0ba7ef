#pragma once

#include <string>

#include "scene/UI_Base.h"

namespace engine::ui {
class Text;
}
namespace zone {
struct Challenge;
}

// The challenge map, the home screen's challenge tab: five stages and three
// boxes on a path, the avatar at the current stage, the time left in the
// day. After a won stage the avatar walks on, the record steps on and the
// boxes after the second, fourth and fifth stage open the reward panel.
class UI_Challenge : public UI_Base {
public:
    static UI_Challenge* create(const std::string& name) { return createPanel<UI_Challenge>(name); }

    void initWidgets() override;
    void onEnterTransitionCallback() override;
    void onEnterUICallback() override;
    void onUpdateA(float dt) override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;

    // The node of stage i (the last box for 5), marked won below the index.
    engine::Node* updateLevel(int i);
    void updateBox();
    void openBox();

    engine::Node* getPlayBtn() const { return playBtn; }
    engine::Node* getAvatar() const { return avatar; }

protected:
    friend class UI_Base;
    UI_Challenge() = default;

private:
    void idleAvatar();

    engine::ui::Text* timerText = nullptr;
    engine::Node* playBtn = nullptr;
    engine::Node* avatar = nullptr;
    zone::Challenge* challenge = nullptr;
};

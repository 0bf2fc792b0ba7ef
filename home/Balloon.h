#pragma once

#include <functional>

#include "platform/base/Geometry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

// The balloon that wanders over the world map, one small step a frame,
// turning wherever the next step would leave its area.
class Balloon : public engine::Node {
public:
    enum State : int { Idle = 0, Wander = 3, Leave = 4, Gone = 5 };

    static Balloon* create();

    void onInit(const engine::ui::Widget::ccWidgetTouchCallback& touch);
    void startMove();
    void onUpdate(float dt);
    void onUpdateA(float) {}
    void randomRadian();
    void reflax(float x);
    void doExit(const std::function<void()>& callback);
    bool isDead() const { return state == Gone; }

    // The area it wanders in: the game rectangle less 300 at the bottom and
    // 400 at the top; a point on its edge is outside.
    static bool canStepTo(const engine::Rect& game, const engine::Vec2& point);

    void setGameRect(const engine::Rect& rect) { gameRect = rect; }
    int getState() const { return state; }
    float getAngle() const { return angle; }
    void setAngle(float a) { angle = a; }

private:
    engine::Node* prefab = nullptr;
    engine::Node* image = nullptr;
    int state = Idle;
    float angle = 0;
    engine::Rect gameRect;
};

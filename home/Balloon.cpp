/*
 * Drives a balloon through its states. onInit loads the picture and leaves it Idle, startMove
 * lowers it from the top edge to the centre and then sets Wander, and doExit flies it away and
 * ends in Gone. onUpdate moves it only in Wander, so the steps and the timed actions do not
 * compete for the position.
 */
#include "home/Balloon.h"

#include <cmath>

#include "platform/base/Random.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/scene/Director.h"
#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/actions/EaseSine.h"
#include "platform/scene/actions/JumpBy.h"
#include "platform/scene/actions/MoveBy.h"
#include "platform/scene/actions/Sequence.h"
#include "scene/UITool.h"

namespace {
const char* const kFile = "prefabs/BalloonNode.csb";
}

Balloon* Balloon::create() {
    auto* node = new (std::nothrow) Balloon();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

void Balloon::onInit(const engine::ui::Widget::ccWidgetTouchCallback& touch) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // A rectangle already set with a positive width is kept; otherwise the whole visible area is
    // used.
    if (gameRect.size.width <= 0) gameRect = engine::Rect(0, 0, visible.width, visible.height);
    if (!prefab) {
        prefab = engine::LayoutLoader::createNode(kFile);
        if (prefab) {
            prefab->setScale(0.45f);
            addChild(prefab);
            UITool::playAnimation(kFile, "idle", prefab, nullptr, true);
            image = prefab->seekByName("Balloon");
        }
    }
    if (image && touch) UITool::addTouchListener(image, touch);
    state = Idle;
}

void Balloon::startMove() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setPosition(engine::Vec2(visible.width / 2, visible.height));
    setLocalZOrder(-1);
    runAction(engine::Sequence::create(engine::MoveTo::create(3, engine::Vec2(visible.width / 2, visible.height / 2)),
                                       engine::CallFunc::create([this] {
                                           state = Wander;
                                           randomRadian();
                                       })));
}

bool Balloon::canStepTo(const engine::Rect& game, const engine::Vec2& p) {
    // With a 1080 by 1920 area at the origin, y must lie between 300 and 1520. A height of 700 or
    // less leaves no valid point.
    const float bottom = game.origin.y + 300;
    const float top = game.origin.y + game.size.height - 400;
    return p.x > game.origin.x && p.x < game.origin.x + game.size.width && p.y > bottom && p.y < top;
}

void Balloon::onUpdate(float) {
    if (state != Wander) return;
    const engine::Vec2 next = getPosition() + engine::Vec2(2 * std::cos(angle), 2 * std::sin(angle));
    if (canStepTo(gameRect, next)) setPosition(next);
    else randomRadian();
}

// The result is in radians: a random value of 1073741824 gives 0.5, then 180 degrees, then about
// 3.14.
void Balloon::randomRadian() { angle = static_cast<float>(engine::Random::rand() / 2147483648.0 * 360 * 0.017453292); }

void Balloon::reflax(float x) {
    // The angle is in radians but setRotation takes degrees: angle 1 and x 0.5 give 2, drawn as
    // about 114.6.
    angle += 2 * x;
    setRotation(angle * 57.29578f);
}

void Balloon::doExit(const std::function<void()>& callback) {
    state = Leave;
    const engine::Vec2 to(getPosition().x, 1755);
    const float d = getPosition().distance(to);
    // Stops a descent still running, whose callback would otherwise set Wander again over Leave.
    stopAllActions();
    // The time grows with the distance: 600 units take 1 second. The negative jump height, here
    // -300, makes the path dip before it rises.
    runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::JumpTo::create(2 * d / 1200, to, -d / 2, 1)),
                                       engine::CallFunc::create([this, callback] {
                                           state = Gone;
                                           if (callback) callback();
                                       })));
}

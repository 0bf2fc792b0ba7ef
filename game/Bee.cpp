/*
 * Moves an animated bee about the scene and lets it carry one reward node at a time. create()
 * gives a bare node; initDragonBones() must follow before a clip can play, since it builds the
 * body and finds the basket. The flights share flight(), which runs the caller's callback on
 * reaching the target. A reward enters through takeReward() and leaves through doDrop(), which
 * hands it to another parent, or clearReward(), which takes it off the scene.
 */
#include "game/Bee.h"

#include <new>

#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/actions/DelayTime.h"
#include "platform/scene/actions/FadeTo.h"
#include "platform/scene/actions/JumpBy.h"
#include "platform/scene/actions/MoveBy.h"
#include "platform/scene/actions/ScaleTo.h"
#include "platform/scene/actions/Sequence.h"
#include "platform/scene/actions/Spawn.h"
#include "platform/skeletal/Armature.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/skeletal/SkeletalSlot.h"
#include "scene/UITool.h"

namespace sk = engine::skeletal;

namespace {

const char* const kRedForkFile = "prefabs/RedFork.csb";
constexpr float kTimeScale = 0.7f;
constexpr float kFade = 0.05f;

// Lets callers pass an empty function: the action still takes its place in a sequence and does
// nothing.
engine::CallFunc* call(std::function<void()> callback) {
    return engine::CallFunc::create([callback] {
        if (callback) callback();
    });
}

} // namespace

Bee::Bee() { onClear(true); }

Bee::~Bee() = default;

// The bee comes back autoreleased, so the caller must add it to a parent or retain it to keep it.
// Null means that allocation or init() failed.
Bee* Bee::create() {
    Bee* bee = new (std::nothrow) Bee();
    if (bee && bee->init()) {
        bee->autorelease();
        return bee;
    }
    delete bee;
    return nullptr;
}

void Bee::onClear(bool construct) {
    if (!construct && body) {
        body->removeFromParent();
        body->dispose();
    }
    state = State::None;
    basket = nullptr;
    redFork = nullptr;
    body = nullptr;
    reward = nullptr;
}

void Bee::playOn(sk::ArmatureDisplay* display, const std::string& name, int times, float timeScale, float fade) {
    sk::Animation* animation = display ? display->getAnimation() : nullptr;
    if (!animation) return;
    animation->timeScale = timeScale;
    animation->fadeIn(name, fade, times);
}

void Bee::jumpNode(engine::Node* node, const engine::Vec2& target, std::function<void()> callback, float scale,
                   float delay) {
    if (!node) return;
    engine::FiniteTimeAction* jump = engine::JumpTo::create(0.3f, target, 300, 1);
    // At -1 the node keeps its size. Otherwise both actions last 0.3 s and end together, so the
    // callback comes at delay + 0.3 s. Without a node it isn't called.
    if (scale != -1) jump = engine::Spawn::create(jump, engine::ScaleTo::create(0.3f, scale));
    node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), jump, call(std::move(callback))));
}

void Bee::initDragonBones() {
    setName("Bee");
    body = sk::ArmatureFactory::getInstance()->buildArmatureDisplay("Bee");
    if (!body) return;
    body->setEventDispatcherEnabled(true);
    // Only the end of "shoot" leads back to idle. Listening to both events means a looping "shoot"
    // also stops after its first round.
    auto onEnd = [this](sk::EventObject* event) {
        if (event && event->animationName == "shoot") playIdle();
    };
    body->addDBEventListener(sk::EventObject::LOOP_COMPLETE, onEnd);
    body->addDBEventListener(sk::EventObject::COMPLETE, onEnd);
    addChild(body);
    sk::Slot* slot = body->getArmature() ? body->getArmature()->getSlot("basket_back") : nullptr;
    // Stays null when the armature or the slot is missing; takeReward() then hangs the reward on
    // the bee itself.
    basket = slot ? slot->getDisplay() : nullptr;
    setPosition(1200, 720);
}

void Bee::playAnimation(const std::string& name, int times, float timeScale) { playOn(body, name, times, timeScale, kFade); }

void Bee::playIdle() { playAnimation("idle", -1, kTimeScale); }

void Bee::playFly() { playAnimation("fly", 1, kTimeScale); }

void Bee::jumpTo(const engine::Vec2& target, std::function<void()> callback, float scale, float delay) {
    jumpNode(this, target, std::move(callback), scale, delay);
}

// The callback runs at the target, before the closing rise of 50: a flight to (400, 300) calls it
// there and comes to rest at (400, 350).
void Bee::flight(float seconds, const engine::Vec2& target, float height, std::function<void()> callback) {
    playFly();
    runAction(engine::Sequence::create(engine::JumpTo::create(seconds, target, height, 1), call(std::move(callback)),
                                       engine::MoveBy::create(0.3f, engine::Vec2(0, 50))));
}

void Bee::flyTo(float seconds, const engine::Vec2& target, std::function<void()> callback) {
    // The negative height makes the path dip below the straight line; flyAndTake() uses a positive
    // one and arches over it.
    flight(seconds, target, -150, std::move(callback));
}

void Bee::flyAndUse(const engine::Vec2& target, std::function<void()> callback) { flyTo(1, target, std::move(callback)); }

void Bee::flyAndTake(float seconds, engine::Node* node, const engine::Vec2& offset, std::function<void()> callback) {
    if (!node) return;
    // The node's place is read once, at the call, so a node that moves later isn't followed. The
    // offset is added in world space, before the change to the space of the bee's parent.
    const engine::Vec2 world = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                                 : node->getPosition();
    const engine::Vec2 target = getParent() ? getParent()->convertToNodeSpace(world + offset) : world + offset;
    flight(seconds, target, 100, std::move(callback));
}

void Bee::flyAway(std::function<void()> callback) {
    runAction(engine::Sequence::create(engine::JumpBy::create(1, engine::Vec2(-900, 400), -200, 1),
                                       call(std::move(callback))));
}

// The old reward goes first, so the bee holds one at most. Passing null just empties the basket.
void Bee::takeReward(engine::Node* node) {
    clearReward();
    playIdle();
    if (!node) return;
    reward = node;
    node->setScale(node->getTag() == 1 ? 0.65f : node->getTag() == 2 ? 0.6f : 0.55f);
    // The parent changes before the position is set, because (70, 25) is meant in the space of the
    // basket.
    UITool::changeParent(node, basket ? basket : this);
    node->setPosition(70, 25);
}

void Bee::doDrop(engine::Node* parent) {
    if (!reward || !parent) return;
    UITool::changeParent(reward, parent);
    const int tag = reward->getTag();
    reward->setScale(tag == 1 ? 0.9f : tag == 2 ? 0.8f : tag == 3 ? 0.75f : 1.0f);
    reward->runAction(engine::JumpBy::create(0.2f, engine::Vec2(0, -20), 50, 1));
    // The reward now belongs to its new parent; forgetting it here keeps a later clearReward()
    // from taking it off again.
    reward = nullptr;
}

void Bee::onReset(const engine::Vec2& position, bool dropReward, float scale) {
    if (dropReward) clearReward();
    setPosition(position);
    setScale(scale);
    hideRedFork();
}

void Bee::showRedFork() {
    // Loaded on first use and then kept, so "show" plays just once; later calls only make it
    // visible. A failed load is tried again next time.
    if (!redFork && (redFork = UITool::loadCsb(kRedForkFile))) {
        redFork->setScale(0.5f);
        redFork->setPosition(0, -160);
        addChild(redFork);
        UITool::playAnimation(kRedForkFile, "show", redFork, nullptr, true);
    }
    if (redFork) redFork->setVisible(true);
}

void Bee::hideRedFork() {
    if (redFork) redFork->setVisible(false);
}

int Bee::hideReward() {
    if (!reward) return -1;
    reward->setVisible(false);
    return reward->getTag();
}

void Bee::showReward() {
    if (reward) reward->setVisible(true);
}

void Bee::clearReward() {
    if (reward) reward->removeFromParent();
    reward = nullptr;
}

void Bee::fadeIn() {
    // Without cascading, the opacity would stop at this node and the body, a child, would stay
    // fully visible.
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    runAction(engine::FadeIn::create(0.5f));
}

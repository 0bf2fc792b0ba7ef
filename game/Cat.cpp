/*
 * Runs a skeletal cat that shoots, turns toward an angle, shows its gold and jumps between
 * parents. The shared `state` links the motions: playShoot sets Shooting, the end of that clip
 * starts Turning, and onUpdate steps the angle until it reaches Rest. `nervous` picks which clip
 * playIdle loops. initDragonBones has to build the body before initRim if the gold display is to
 * hang on the cat's bubble slot, and jumpOnStage saves the parent and position that jumpOffStage
 * goes back to.
 */
#include "game/Cat.h"

#include <cmath>
#include <new>

#include "game/Bee.h"
#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/actions/JumpBy.h"
#include "platform/scene/actions/ScaleTo.h"
#include "platform/scene/actions/Sequence.h"
#include "platform/scene/actions/Spawn.h"
#include "platform/skeletal/Armature.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalBone.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/skeletal/SkeletalSlot.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"

namespace sk = engine::skeletal;

namespace {

const char* const kRimFile = "prefabs/Rim.csb";
constexpr float kHalfPi = 1.57079632679f;
constexpr int kGoldSound = 23;

} // namespace

Cat::Cat() { onClear(true); }

Cat::~Cat() = default;

// The result is autoreleased, so the caller must add it to a parent or retain it to keep it. A
// failed init deletes the object and gives null.
Cat* Cat::create() {
    Cat* cat = new (std::nothrow) Cat();
    if (cat && cat->init()) {
        cat->autorelease();
        return cat;
    }
    delete cat;
    return nullptr;
}

// With `construct` true there is no armature to tear down yet, so only the fields are set.
// Otherwise the body leaves the tree before it is disposed, and `bones` is emptied so that
// doRotate can't reach bones of the old armature.
void Cat::onClear(bool construct) {
    if (!construct && body) {
        body->removeFromParent();
        body->dispose();
    }
    bones.clear();
    rim = nullptr;
    goldText = nullptr;
    targetAngle = angle = kHalfPi;
    shootStep = 0;
    nervous = false;
    state = State::None;
    oldParent = nullptr;
    oldPos = engine::Vec2();
    useProp = -1;
    body = nullptr;
    amt = nullptr;
    goldCount = 0;
}

void Cat::initDragonBones(int) {
    setName("cat");
    body = sk::ArmatureFactory::getInstance()->buildArmatureDisplay("Cat");
    if (!body) return;
    body->setEventDispatcherEnabled(true);
    // Looping clips raise LOOP_COMPLETE too, hence the name check: only the end of "shoot" may
    // start the turn. A repeated call before the next update computes the same step, as the angle
    // hasn't moved.
    auto onEnd = [this](sk::EventObject* event) {
        if (!event || event->animationName != "shoot") return;
        startTurn();
        playIdle(false);
    };
    body->addDBEventListener(sk::EventObject::LOOP_COMPLETE, onEnd);
    body->addDBEventListener(sk::EventObject::COMPLETE, onEnd);
    addChild(body);
}

// The step is a signed fifth of the gap: from 1.5 to 1.0 it is -0.1 per update, whatever the frame
// time.
void Cat::startTurn() {
    state = State::Turning;
    shootStep = (targetAngle - angle) / 5;
}

void Cat::playIdle(bool) {
    if (nervous) Bee::playOn(body, "nervous", -1, 1.0f, -1);
    else Bee::playOn(body, "idle", -1, 0.8f, -1);
}

void Cat::playShoot() {
    state = State::Shooting;
    Bee::playOn(body, "shoot", 1, 1.2f, -1);
}

void Cat::playCry() {
    startTurn();
    Bee::playOn(body, "cry", -1, 1.0f, 0.1f);
}

void Cat::playNervous() { Bee::playOn(body, "nervous", -1, 1.0f, 0.1f); }

void Cat::playHappy() { Bee::playOn(body, "happy", -1, 2.0f, -1); }

// Acts only when the count crosses between 10 and 11. Outside Rest just the flag changes, so a
// shot isn't cut short; playIdle reads the flag when the shot ends.
void Cat::updateShoot(int count) {
    const bool now = count <= 10;
    if (now == nervous) return;
    nervous = now;
    if (state == State::Rest) playIdle(false);
}

void Cat::doRotate(float radians) {
    angle = radians;
    // Upright (half pi) gives 0. A quarter pi gives (90 - 45) / 20 = 2.25 degrees, applied to each
    // bone so the bend adds up along a chain.
    const float degrees = (90 - radians * 180 / (2 * kHalfPi)) / 20;
    for (sk::Bone* bone : bones) bone->setOffsetRotation(degrees);
}

void Cat::onUpdate(float) {
    if (state != State::Turning) return;
    // The last step lands exactly on the target instead of passing it. A zero gap has a zero step
    // and comes to rest here at once.
    if (std::fabs(targetAngle - angle) <= std::fabs(shootStep)) {
        doRotate(targetAngle);
        state = State::Rest;
        return;
    }
    doRotate(angle + shootStep);
}

void Cat::rotateReset() { startTurn(); }

// An `add` of 0 redraws the label without a sound. A total of 3 plus 2 shows "+5", and a total of
// 0 hides the label.
void Cat::updateGold(int add) {
    goldCount += add;
    if (add != 0)
        if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(kGoldSound, 0.5f);
    if (!goldText) return;
    goldText->setVisible(goldCount != 0);
    if (goldCount != 0) goldText->setString("+" + std::to_string(goldCount));
}

// The rim is loaded once; later calls show it again and refresh the number. Without a bubble
// display it hangs on the cat itself.
void Cat::initRim() {
    if (!rim) {
        sk::Slot* slot = body && body->getArmature() ? body->getArmature()->getSlot("bubble") : nullptr;
        engine::Node* holder = slot && slot->getDisplay() ? slot->getDisplay() : this;
        if ((rim = UITool::loadCsb(kRimFile))) {
            rim->setScale(1.6f);
            rim->setPosition(10, 0);
            holder->addChild(rim);
            goldText = dynamic_cast<engine::ui::Text*>(rim->seekByName("Num"));
        }
    }
    showRim();
    updateGold(0);
}

void Cat::showRim() {
    if (rim) rim->setVisible(true);
}

void Cat::hideRim() {
    if (rim) rim->setVisible(false);
}

void Cat::onReset() {
    playIdle(false);
    useProp = -1;
    goldCount = 0;
    updateGold(0);
    hideRim();
}

// Moves under the stage's parent first, because the jump's target is given in that space, and
// becomes the stage's child on landing. The tag check keeps a second call in mid-jump from
// overwriting the saved home.
void Cat::jumpOnStage(engine::Node* node, const engine::Vec2& offset) {
    if (!node || !node->getParent() || getActionByTag(kTagJumpOn)) return;
    oldParent = getParent();
    oldPos = getPosition();
    UITool::changeParent(this, node->getParent());
    // Held by the callback so the stage still exists when the jump ends.
    engine::RefPtr<engine::Node> stage(node);
    auto* jump = engine::Sequence::create(
        engine::Spawn::create(engine::JumpTo::create(0.3f, node->getPosition() + offset, 300, 1),
                              engine::ScaleTo::create(0.3f, 0.9f)),
        engine::CallFunc::create([this, stage] { UITool::changeParent(this, stage.get()); }));
    jump->setTag(kTagJumpOn);
    runAction(jump);
}

// Does nothing unless a home was saved. `oldPos` is in the old parent's space, so the parent
// changes before the jump; the raised global z lasts only for the flight.
void Cat::jumpOffStage(float scale) {
    if (!oldParent || getActionByTag(kTagJumpOff)) return;
    UITool::changeParent(this, oldParent);
    UITool::setGlobalZOrder(this, 1, true);
    auto* jump = engine::Sequence::create(
        engine::Spawn::create(engine::JumpTo::create(0.3f, oldPos, 300, 1), engine::ScaleTo::create(0.3f, scale)),
        engine::CallFunc::create([this] { UITool::setGlobalZOrder(this, 0, true); }));
    jump->setTag(kTagJumpOff);
    runAction(jump);
    showRim();
}

void Cat::jumpTo(const engine::Vec2& target, std::function<void()> callback, float scale, float delay) {
    Bee::jumpNode(this, target, std::move(callback), scale, delay);
}

void Cat::flyGold(int) {
    sk::ArmatureDisplay* coin = sk::ArmatureFactory::getInstance()->buildArmatureDisplay("Gold");
    if (!coin) return;
    coin->setPosition(220, 50);
    addChild(coin);
    if (coin->getAnimation()) coin->getAnimation()->play("idle", -1);
}

bool Cat::preuseProp(int id) {
    useProp = id;
    return true;
}

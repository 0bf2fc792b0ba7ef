/*
 * Takes a pooled coin through its flight and burst. onInit shows it with its value, doFly jumps it
 * to the target and sets Take, and doDying swaps the body for sparks and sets Dead when they have
 * had their time. Body and sparks are built on first need and kept for later uses.
 */
#include "game/Gold.h"

#include "platform/scene/ParticleSystemQuad.h"
#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/actions/DelayTime.h"
#include "platform/scene/actions/JumpBy.h"
#include "platform/scene/actions/Sequence.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalEventObject.h"

namespace sk = engine::skeletal;

Gold::Gold() { onClear(true); }

Gold::~Gold() = default;

Root_Object::TypeKey Gold::getClassTypeIndex() const { return typeKeyOf<Gold>(); }

void Gold::onClear(bool construct) {
    Root_Node::onClear(construct);
    // Only a new coin starts without body and sparks; a pooled one keeps both.
    if (construct) {
        body = nullptr;
        fx = nullptr;
    }
    amount = 0;
    setRotation(0);
}

void Gold::returnToPool() {
    // A callback left running would change the state of a coin already in the pool.
    stopAllActions();
    Root_Node::returnToPool();
}

void Gold::onInit(int value) {
    // Built once, so a reused coin does not get a second listener.
    if (!body && (body = sk::ArmatureFactory::getInstance()->buildArmatureDisplay("Gold"))) {
        body->setEventDispatcherEnabled(true);
        body->addDBEventListener(sk::EventObject::COMPLETE, [this](sk::EventObject* event) {
            if (event && event->animationName == "fly") setState(Arrive);
        });
        addChild(body);
    }
    if (body) {
        if (body->getAnimation()) body->getAnimation()->play("idle", -1);
        // The last burst hid it.
        body->setVisible(true);
    }
    amount = value;
}

void Gold::doFly(const engine::Vec2& target, float delay) {
    setState(Fly);
    // With a delay of 0.2 the coin is taken after 0.7 seconds.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::JumpTo::create(0.5f, target, 150, 1),
                                       engine::CallFunc::create([this] { setState(Take); })));
}

void Gold::doDying() {
    // Hides the body alone; hiding the node would hide the sparks too.
    if (body) body->setVisible(false);
    setState(Dying);
    if (!fx && (fx = engine::ParticleSystemQuad::create("fx/fx_gold.plist"))) {
        fx->setScale(2);
        addChild(fx);
    }
    // Restarts the sparks, which a reused coin has already played.
    if (fx) fx->resetSystem();
    // Runs with or without sparks, so the coin still reaches Dead.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.7f),
                                       engine::CallFunc::create([this] { setState(Dead); })));
}

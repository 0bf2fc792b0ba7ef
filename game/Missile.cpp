/*
 * Carries one projectile through its states: a delayed jump to the tile, a blast with the hit
 * partway through, and the end. onInit has to run before doFly for the armature to exist, though a
 * flight without one still reaches Arrive. The hit and the end of the blast run on separate
 * clocks; blastDone and target record which is over, so the later of the two sets Dead.
 */
#include "game/Missile.h"

#include <cmath>

#include "game/Card.h"
#include "game/PieceBody.h"
#include "platform/layout/ActionTimeline.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/scene/actions/Actions.h"
#include "scene/UITool.h"

Missile::Missile() { onClear(true); }

Missile::~Missile() {
    if (body) body->dispose();
    removeAllChildren();
}

Root_Object::TypeKey Missile::getClassTypeIndex() const { return typeKeyOf<Missile>(); }

void Missile::onClear(bool construct) {
    Root_Node::onClear(construct);
    if (construct) {
        body = nullptr;
        bomb = nullptr;
    } else {
        // The nodes are kept for the next use, but their actions must stop, or a callback still
        // waiting would change the state after the reset.
        stopAllActions();
        if (bomb) {
            bomb->stopAllActions();
            bomb->setVisible(false);
        }
    }
    target = nullptr;
    blastDone = false;
    setRotation(0);
}

void Missile::setPosition(const engine::Vec2& position) {
    const engine::Vec2 d = position - getPosition();
    // Rotation runs clockwise from straight up: a step up gives -90 + 90 = 0, a step right gives
    // 90. A zero step keeps the old angle, since it has no direction.
    if (d.x != 0 || d.y != 0) setRotation(-(std::atan2(d.y, d.x) * 57.29578f) + 90);
    Node::setPosition(position);
}

void Missile::onInit() {
    if (!body) {
        body = piecebody::build(this, kArmature, [this](engine::skeletal::EventObject* e) { eventListener(e); });
        if (body) body->setScale(0.7f);
    }
    if (body) body->setVisible(false);
}

void Missile::doFly(Card* tile, float delay) {
    setState(Fly);
    target = tile;
    // Read once at launch, so a tile that moves later is not followed; with no tile the jump ends
    // where it began.
    const engine::Vec2 to = tile ? tile->positionIn(getParent()) : getPosition();
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this] {
                                           if (!body) return;
                                           body->setVisible(true);
                                           piecebody::playOnce(body, "fly", 1.5f);
                                       }),
                                       engine::JumpTo::create(0.7f, to, 300, 1), engine::CallFunc::create([this] {
                                           // With an armature the end of its "fly" clip sets
                                           // Arrive, through eventListener; this covers the flight
                                           // without one.
                                           if (!body && getState() == Fly) setState(Arrive);
                                       })));
}

void Missile::doDying() {
    setState(Dying);
    blastDone = false;
    if (body) body->setVisible(false);
    if (!bomb) {
        bomb = UITool::loadCsb(kBombFile);
        if (bomb) addChild(bomb);
    }
    engine::ActionTimeline* timeline = bomb ? engine::LayoutLoader::createTimeline(kBombFile) : nullptr;
    if (timeline) {
        bomb->setVisible(true);
        bomb->stopAllActions();
        timeline->setLastFrameCallFunc([this] {
            blastDone = true;
            if (getState() == Dying && !target) setState(Dead);
        });
        bomb->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
    } else {
        // No clip to wait for, so endHit can go straight to Dead.
        blastDone = true;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kHitDelay),
                                       engine::CallFunc::create([this] { setState(Take); })));
}

void Missile::endHit() {
    target = nullptr;
    // A blast shorter than the wait has ended already.
    setState(blastDone ? Dead : Dying);
}

void Missile::eventListener(engine::skeletal::EventObject* event) {
    if (piecebody::clipOf(event) == "fly" && getState() == Fly) setState(Arrive);
}

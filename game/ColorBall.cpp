/*
 * Runs a ball's flight and landing as steps of its node state, which the board reads. doFly sends
 * it off, the end of the "fly" clip gives Arrive, doDying changes the target, and the end of the
 * "die" clip gives Dead. Without a body there are no clip events, so the jump's end and doDying
 * set those states themselves.
 */
#include "game/ColorBall.h"

#include "game/Card.h"
#include "game/PieceBody.h"
#include "platform/scene/actions/Actions.h"
#include "scene/Mgr_Sound.h"

ColorBall::ColorBall() { onClear(true); }

ColorBall::~ColorBall() {
    if (body) body->dispose();
    removeAllChildren();
}

Root_Object::TypeKey ColorBall::getClassTypeIndex() const { return typeKeyOf<ColorBall>(); }

void ColorBall::onClear(bool construct) {
    Root_Node::onClear(construct);
    // A pooled ball keeps its body, but its actions must stop, or an old flight would go on in the
    // next use.
    if (construct) body = nullptr;
    else stopAllActions();
    target = nullptr;
    type = ZType::NONE;
}

void ColorBall::onInit() {
    if (!body) body = piecebody::build(this, kArmature, [this](engine::skeletal::EventObject* e) { eventListener(e); });
    // Hidden until the delay in doFly has passed.
    if (body) body->setVisible(false);
}

void ColorBall::doFly(Card* tile, float delay) {
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::ColorBall, 0.5f);
    setState(Fly);
    target = tile;
    if (!tile) return;
    tile->setChange(true);
    // Read once in the parent's space, where the ball moves; a tile that moves later is not
    // followed.
    const engine::Vec2 to = tile->positionIn(getParent());
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this] {
                                           if (!body) return;
                                           body->setVisible(true);
                                           piecebody::playOnce(body, "fly");
                                       }),
                                       engine::JumpTo::create(0.5f, to, 300, 1), engine::CallFunc::create([this] {
                                           // Without its clip the ball lands with the jump.
                                           if (!body && getState() == Fly) setState(Arrive);
                                       })));
}

// Call setType first, as onClear leaves the face at NONE.
Card* ColorBall::doDying() {
    setState(Dying);
    if (target) target->doChange(type, true);
    if (body) piecebody::playOnce(body, "die");
    else setState(Dead);
    return target;
}

void ColorBall::eventListener(engine::skeletal::EventObject* event) {
    const std::string clip = piecebody::clipOf(event);
    // The state check ignores a clip end that belongs to another step.
    if (clip == "fly" && getState() == Fly) setState(Arrive);
    else if (clip == "die" && getState() == Dying) setState(Dead);
}

/*
 * Moves the hammer through its states by timers and clip events. The board calls doFly, doTake
 * once it has arrived, and doDying once the state is Collect; the jump and the knock delay set the
 * states between, and the end of the "knock" clip sets Dead.
 */
#include "game/Fork.h"

#include "game/Card.h"
#include "game/PieceBody.h"
#include "platform/scene/actions/Actions.h"

Fork::Fork() { onClear(true); }

Fork::~Fork() {
    if (body) body->dispose();
    removeAllChildren();
}

Root_Object::TypeKey Fork::getClassTypeIndex() const { return typeKeyOf<Fork>(); }

void Fork::onClear(bool construct) {
    Root_Node::onClear(construct);
    target = nullptr;
    if (construct) {
        body = nullptr;
        return;
    }
    // Stops a pending callback from setting a state in the next use.
    stopAllActions();
    piecebody::dispose(body);
}

void Fork::onInit() {
    if (!body) body = piecebody::build(this, kArmature, [this](engine::skeletal::EventObject* e) { eventListener(e); });
    piecebody::playOnce(body, "appear");
}

void Fork::doFly(Card* tile) {
    target = tile;
    setState(Fly);
    // Lands 40 units right of the tile; with no tile it jumps on the spot.
    const engine::Vec2 to = tile ? tile->positionIn(getParent()) + engine::Vec2(40, 0) : getPosition();
    runAction(engine::Sequence::create(engine::JumpTo::create(0.3f, to, 200, 1),
                                       engine::CallFunc::create([this] { setState(Arrive); })));
}

void Fork::doTake() {
    setState(Take);
    piecebody::playOnce(body, "knock");
    // The hit is timed from the start of the knock, not from the clip's end.
    runAction(engine::Sequence::create(engine::DelayTime::create(kKnockDelay),
                                       engine::CallFunc::create([this] { setState(Collect); })));
}

void Fork::doDying(engine::Node*) {
    // Without a knock to end, the hammer is done with its hit.
    setState(body ? Dying : Dead);
}

void Fork::eventListener(engine::skeletal::EventObject* event) {
    // The clip's end counts only in Dying, so doDying must come before the knock is over.
    if (piecebody::clipOf(event) == "knock" && getState() == Dying) setState(Dead);
}

#pragma once

#include "core/Root_Node.h"

class Card;
namespace engine::skeletal {
class ArmatureDisplay;
class EventObject;
} // namespace engine::skeletal

// A missile a missile tile fires at a tile to destroy it. Moves Fly ->
// Arrive -> Dying (the blast) -> Take (the board destroys the target) ->
// Dying -> Dead. It turns to point along its path.
class Missile : public Root_Node {
public:
    static constexpr const char* kArmature = "Missile";
    static constexpr const char* kBombFile = "csb_effect1/effect_bomb.csb";
    static constexpr float kHitDelay = 0.3f;

    Missile();
    ~Missile() override;

    Root_Object::TypeKey getClassTypeIndex() const override;
    void onClear(bool construct) override;
    using Node::setPosition;
    void setPosition(const engine::Vec2& position) override;

    virtual Card* getTarget() const { return target; }
    virtual void setTarget(Card* tile) { target = tile; }
    virtual void onInit();

    void doFly(Card* tile, float delay);
    // The blast: the target is hit 0.3 s later (state Take).
    void doDying();
    // The target is gone: Dying until the blast ends, then Dead.
    void endHit();
    void eventListener(engine::skeletal::EventObject* event);

    engine::skeletal::ArmatureDisplay* getBody() const { return body; }
    engine::Node* getBomb() const { return bomb; }

private:
    engine::skeletal::ArmatureDisplay* body = nullptr;
    engine::Node* bomb = nullptr;
    Card* target = nullptr;
    // The blast's clip has ended.
    bool blastDone = false;
};

#pragma once

#include "core/Root_Node.h"
#include "game/ZType.h"

class Card;
namespace engine::skeletal {
class ArmatureDisplay;
class EventObject;
} // namespace engine::skeletal

// A ball thrown by a colour tile: it lands on a tile and gives it a new
// face. Moves Fly -> Arrive -> Dying -> Dead; the board does the rest.
class ColorBall : public Root_Node {
public:
    static constexpr const char* kArmature = "ColorBall";

    ColorBall();
    ~ColorBall() override;

    Root_Object::TypeKey getClassTypeIndex() const override;
    void onClear(bool construct) override;

    virtual Card* getTarget() const { return target; }
    virtual void setTarget(Card* tile) { target = tile; }
    virtual const ZType& getType() const { return type; }
    virtual void setType(const ZType& face) { type = face; }
    // Builds the body once; it stays with the ball in the pool.
    virtual void onInit();

    // The target cannot be touched, shuffled or hinted until the ball lands.
    void doFly(Card* tile, float delay);
    // Gives the target the ball's face; returns the target.
    Card* doDying();
    void eventListener(engine::skeletal::EventObject* event);

    engine::skeletal::ArmatureDisplay* getBody() const { return body; }

private:
    engine::skeletal::ArmatureDisplay* body = nullptr;
    Card* target = nullptr;
    ZType type = ZType::NONE;
};

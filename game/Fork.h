#pragma once

#include "core/Root_Node.h"

class Card;
namespace engine::skeletal {
class ArmatureDisplay;
class EventObject;
} // namespace engine::skeletal

// The hammer a fork tile sends at a pizza tile. Moves Fly -> Arrive -> Take
// -> Collect (the knock lands) -> Dying -> Dead; the board does the hit.
class Fork : public Root_Node {
public:
    static constexpr const char* kArmature = "Hammer";
    static constexpr float kKnockDelay = 0.4f;

    Fork();
    ~Fork() override;

    Root_Object::TypeKey getClassTypeIndex() const override;
    void onClear(bool construct) override;

    virtual Card* getTarget() const { return target; }
    virtual void setTarget(Card* tile) { target = tile; }
    virtual engine::skeletal::ArmatureDisplay* getBody() const { return body; }
    virtual void setBody(engine::skeletal::ArmatureDisplay* display) { body = display; }
    // Builds the body (every use has a fresh one) and plays "appear".
    virtual void onInit();

    void doFly(Card* tile);
    void doTake();
    void doDying(engine::Node* unused);
    void eventListener(engine::skeletal::EventObject* event);

private:
    void disposeBody();

    Card* target = nullptr;
    engine::skeletal::ArmatureDisplay* body = nullptr;
};

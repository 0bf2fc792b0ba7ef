#pragma once

#include "core/Root_Node.h"
#include "platform/base/Geometry.h"

namespace engine {
class ParticleSystemQuad;
namespace skeletal {
class ArmatureDisplay;
}
} // namespace engine

// A flying gold coin, pooled: it flies to a target, is taken there and
// bursts into sparks; its node state tells the board which step it is at.
class Gold : public Root_Node {
public:
    Gold();
    ~Gold() override;

    Root_Object::TypeKey getClassTypeIndex() const override;
    void onClear(bool construct) override;
    void returnToPool() override;

    virtual int getAmount() const { return amount; }
    virtual void setAmount(int n) { amount = n; }
    virtual void onInit(int value);
    virtual void setPosition(float x, float y) { engine::Node::setPosition(x, y); }
    void setPosition(const engine::Vec2& p) override { engine::Node::setPosition(p); }

    void doFly(const engine::Vec2& target, float delay);
    void doDying();

    engine::skeletal::ArmatureDisplay* getBody() const { return body; }

private:
    engine::skeletal::ArmatureDisplay* body = nullptr;
    engine::ParticleSystemQuad* fx = nullptr;
    int amount = 0;
};

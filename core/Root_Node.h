#pragma once

#include "core/Root_Object.h"
#include "platform/scene/Node.h"

// A scene node that lives in the object pool (tiles, score labels, flying
// pieces). It is created with the one reference its creator holds and is
// never autoreleased: a parent adds its own reference while the node is
// attached, and the pool keeps the node alive through the first one.
class Root_Node : public engine::Node, public Root_Object {
public:
    // Life stage of a pooled board object.
    enum State : int {
        Idle = 1,
        Active = 2,
        Inactive = 3,
        Collect = 4,
        Arrive = 6,
        Take = 7,
        Dying = 8,
        Fly = 9,
        Dead = 10,
        Return = 11,
    };

    ~Root_Node() override;

    virtual State getState() const { return state; }
    virtual void setState(State s) { state = s; }
    void onClear(bool construct) override;
    // Detached from its parent first, then pooled or destroyed.
    void returnToPool() override;

protected:
    Root_Node() = default;

    // Drops the creator's reference rather than deleting, so a callback that
    // still holds the node (its own action, say) keeps it until it returns.
    void destroyObject() override { release(); }

private:
    State state = Idle;
};

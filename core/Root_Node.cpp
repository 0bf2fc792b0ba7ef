#include "core/Root_Node.h"

Root_Node::~Root_Node() = default;

void Root_Node::onClear(bool) { state = Idle; }

void Root_Node::returnToPool() {
    if (isInPool()) return;
    // Detached before the pool sees it: a node the pool destroys must not
    // stay in its parent's child list. Whatever its onClear starts (a fade,
    // say) runs once it is attached again.
    removeFromParent();
    Root_Object::returnToPool();
}
